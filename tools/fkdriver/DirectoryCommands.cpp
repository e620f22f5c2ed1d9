/*
 * Serves the directory command, whose first word selects between fetching the bank list and
 * refreshing one bank. Each request reads its arguments, calls finish, and only then opens the
 * database through a DirectorySession, which must stay alive while institutes are read or
 * refreshed. Both end in report, which prints a result line and the stored banks.
 */
#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKDFinancialInstitute.h"
#include "FKFidbClient.h"
#include "FKInstituteRefresh.h"
#include "NQServerCommunicator.h"
#include "RunLoopMainThread.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {
// The driver's main thread: the directory's database work runs here at once.
class DirectorySession {
public:
    DirectorySession() { MainThread::install(&_mainThread); }
    // False, with the reason on standard error, when the database cannot be opened.
    bool open(const std::string& path) {
        _document = openDocument(path);
        return _document != nullptr;
    }

private:
    // Declared before the document so that it is destroyed after it: the document closes while the
    // installed main thread still exists.
    RunLoopMainThread _mainThread;
    OpenedDocument _document;
};

// Tabs and line ends inside a value would break the line format.
std::string field(std::string value) {
    for (char& c : value)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return value;
}

// The stored banks are printed after a failure too, so the output then shows the list as it
// stands. The reason goes to standard error, which keeps standard output to tab-separated lines.
int report(bool succeeded, const std::string& failure) {
    std::printf("result\t%d\n", succeeded ? 0 : 1);
    if (!succeeded) std::fprintf(stderr, "fkdriver directory: %s\n", failure.c_str());
    for (const auto& fi : FKDFinancialInstitute::financialInstitutes())
        std::printf("%d\t%s\t%s\t%s\t%s\n", fi->iUid(), field(fi->name()).c_str(), field(fi->url()).c_str(),
                    field(fi->fid()).c_str(), field(fi->org()).c_str());
    return succeeded ? 0 : 1;
}

int bankList(DriverArguments& args) {
    const std::string& path = args.positional(1, "DB");
    // Positional 0 is the request word itself, so DB is 1 and BASEURL is 2, and finish(3) counts
    // all three.
    FKFidbClient client(args.positional(2, "BASEURL"));
    args.finish(3);
    DirectorySession session;
    if (!session.open(path)) return 1;
    return report(client.updateFiList(), "no bank list arrived from the directory");
}

int update(DriverArguments& args) {
    const std::string& path = args.positional(1, "DB");
    FKFidbClient client(args.positional(2, "BASEURL"));
    const std::string& bankId = args.positional(3, "BANKID");
    // The flag and the option have to be read before finish, which rejects those not asked for.
    bool force = args.flag("force");
    if (auto authorities = args.option("cainfo"))
        NQServerCommunicator::sharedCommunicator().setCertificateAuthorityFile(*authorities);
    args.finish(4);
    int number = 0;
    // The whole word must be a number: "12x" stops at the x, short of the end, and an empty word
    // gives an error code. Both are refused before the database is opened.
    auto [rest, error] = std::from_chars(bankId.data(), bankId.data() + bankId.size(), number);
    if (error != std::errc() || rest != bankId.data() + bankId.size())
        throw UsageError("BANKID must be a bank number");
    DirectorySession session;
    if (!session.open(path)) return 1;
    auto institute = FKDFinancialInstitute::findFirstByIUid(number);
    if (!institute) return report(false, "no bank " + bankId + " in the stored bank list");
    FKInstituteRefresh refresh(client, FKInstituteFields::of(*institute));
    // Update runs in a statement of its own because the order in which call arguments are
    // evaluated is not fixed, and errorText must be read after it.
    bool succeeded = refresh.update(force);
    return report(succeeded, refresh.errorText());
}

int directory(DriverArguments& args) {
    const std::string& what = args.positional(0, "banklist or update");
    if (what == "banklist") return bankList(args);
    if (what == "update") return update(args);
    throw UsageError("unknown request '" + what + "'");
}

const DriverRegistration registration({"directory",
                                       "banklist DB BASEURL\n"
                                       "      | update DB BASEURL BANKID [--force] [--cainfo PEM]",
                                       "download the bank list from the financial-institution directory, or "
                                       "refresh one bank's details and profile when due",
                                       {"force"},
                                       directory});
} // namespace
