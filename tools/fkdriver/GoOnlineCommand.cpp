/*
 * Downloads statements from the command line by driving an FKGoOnlineController without a screen.
 * goOnline opens the document, starts a run for one account or for all, pumps the main-thread loop
 * until the run is over and prints one tab-separated line per account reached. DriverGoOnline is
 * the controller's user interface and also owns that loop, so it has to exist before the
 * controller and outlast it.
 */
#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKAccountLogin.h"
#include "FKGoOnlineController.h"
#include "FKGoOnlineProtocol.h"
#include "NQServerCommunicator.h"
#include "RunLoopMainThread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Tabs and line ends inside a value would break the line format.
std::string field(std::string value) {
    // Replaces one character by one space, so "a\r\nb" becomes "a  b" with two spaces and the
    // length stays the same.
    for (char& c : value)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return value;
}

// The run's user-interface steps, each answered at once: alerts with OK, the password from the
// environment.
class DriverGoOnline : public FKGoOnlineProtocol {
public:
    // The loop is installed by address, so this object must stay in place while main-thread work
    // is still expected.
    DriverGoOnline() { MainThread::install(&_mainThread); }

    // Runs the main thread until the run has ended.
    void wait(const FKGoOnlineController& controller) {
        // Either flag keeps the loop going. Both are read again after each slice of 0.05, so work
        // finished inside a slice is noticed when that slice returns.
        while (controller.online() || controller.working())
            _mainThread.runFor(0.05);
    }

    void showProgress() override {}
    void hideProgress() override {}
    void updateProgressForAccount(const std::string&) override {}
    void showMultipleAccountSummary(const std::vector<FKDownloadResults>&) override {}
    void showSingleAccountSummary(const FKDownloadResults&) override {}
    void setupForOnline(const std::shared_ptr<FKDAccount>&) override {}
    // Calls done before returning, so the controller's continuation runs inside its own
    // displayAlert call.
    void displayAlert(const std::string&, bool, std::function<void(bool)> done) override { done(true); }
    void askForOnlinePassword(const std::string&, std::function<void(const std::string&)> done) override {
        const char* password = std::getenv("FKDRIVER_PASSWORD");
        // An unset variable and an empty one count the same; both throw without calling done.
        if (!password || !*password)
            throw UsageError("the stored login holds no password: give it in FKDRIVER_PASSWORD");
        done(password);
    }
    const FKBlowfishContext* blowfishContext() const override { return nullptr; }

private:
    RunLoopMainThread _mainThread;
};

// One line per account the run reached, in the run's order (that of the account list): its counts of
// downloads, new ones, matched ones, rows refused and rows dropped as repeats, or its failure.
int report(const FKGoOnlineController& controller) {
    const auto& results = controller.downloadResults();
    const auto& failures = controller.failures();
    for (const auto& account : FKDAccount::accounts()) {
        auto r = std::ranges::find_if(results, [&](const auto& each) { return each.account() == account; });
        auto f = std::ranges::find_if(failures, [&](const auto& each) { return each.account == account; });
        // An account with both a result and a failure prints only its counts, but the failure
        // still makes the exit code 1.
        if (r != results.end())
            std::printf("account\t%s\t%d\t%d\t%d\t%d\t%d\n", field(account->name()).c_str(), r->downloaded(),
                        r->newCount(), r->matched(), r->skipped(), r->duplicates());
        else if (f != failures.end())
            std::printf("error\t%s\t%s\n", field(account->name()).c_str(), field(f->text).c_str());
    }
    bool none = results.empty() && failures.empty();
    if (none) std::fprintf(stderr, "fkdriver go-online: no account is set up for online access\n");
    // The condition covers the whole or-expression: three accounts downloaded and one failed gives
    // 1, as does a run that reached no account.
    return none || !failures.empty() ? 1 : 0;
}

int goOnline(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    auto name = args.option("account");
    if (auto authorities = args.option("cainfo"))
        NQServerCommunicator::sharedCommunicator().setCertificateAuthorityFile(*authorities);
    args.finish(1);
    DriverGoOnline session;
    auto document = openDocument(path);
    if (!document) return 1;
    // Declared after the session and the document, so it is destroyed before both of them.
    FKGoOnlineController controller(session);
    if (name) {
        auto account = requireAccount(*name);
        if (!account) return 1;
        controller.goOnlineFor(account);
    } else {
        controller.goOnlineAll();
    }
    session.wait(controller);
    return report(controller);
}

const DriverRegistration registration({"go-online",
                                       "DB [--account NAME] [--cainfo PEM]",
                                       "download the new statements of the online accounts (or of one) "
                                       "into their registers (password from FKDRIVER_PASSWORD when the "
                                       "stored login has none)",
                                       {},
                                       goOnline});
} // namespace
