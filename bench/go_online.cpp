// A go-online run that downloads a statement of 32,000 entries from the loopback HTTPS bank and files
// it into the account of a generated file of 100,000 transactions (as `fkdriver generate
// --transactions 100000 --accounts 1` makes it), against its limit of 2 s; the baseline is the same
// statement's exchange alone, the bank's answer read but filed nowhere. The run fails when the figure
// misses its limit.
#include "BankServers.h"
#include "BenchTimer.h"
#include "COfxClient.h"
#include "FKDocumentDatabase.h"
#include "FKGoOnlineController.h"
#include "FKGoOnlineProtocol.h"
#include "FKHouseholdGenerator.h"
#include "FKStatement.h"
#include "FKStatementHandler.h"
#include "OnlineAccounts.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"

#include <fmt/format.h>

namespace {
constexpr int kEntries = 32000;
constexpr double kLimitMs = 2000;

// Debits of 1.00 to 500.99 over a year, each with a FITID of its own.
std::string statement() {
    std::string rows;
    rows.reserve(kEntries * 110);
    for (int i = 0; i < kEntries; ++i)
        rows += fmt::format(
            "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>2024{:02}{:02}<TRNAMT>-{}.{:02}<FITID>B{}<NAME>Payee "
            "{}</STMTTRN>",
            i % 12 + 1, i % 28 + 1, i % 500 + 1, i % 100, i, i % 300);
    return OfxFixtures::bankStatement("<BANKTRANLIST><DTSTART>20240101<DTEND>20241231" + rows +
                                      "</BANKTRANLIST><LEDGERBAL><BALAMT>100.00<DTASOF>20241231</LEDGERBAL>");
}

// Answers every step at once, as the driver does.
class Immediate : public FKGoOnlineProtocol {
public:
    void showProgress() override {}
    void hideProgress() override {}
    void updateProgressForAccount(const std::string&) override {}
    void showMultipleAccountSummary(const std::vector<FKDownloadResults>&) override {}
    void showSingleAccountSummary(const FKDownloadResults&) override {}
    void setupForOnline(const std::shared_ptr<FKDAccount>&) override {}
    void displayAlert(const std::string& text, bool, std::function<void(bool)> done) override {
        std::printf("alert: %s\n", text.c_str());
        done(true);
    }
    void askForOnlinePassword(const std::string&, std::function<void(const std::string&)> done) override {
        done("secret");
    }
    const FKBlowfishContext* blowfishContext() const override { return nullptr; }
};

// The statement as the run asks for it, read into a statement that nothing files.
void exchangeOnly(const FKDAccount& account, const FKDFinancialInstitute& institute) {
    auto request = FKStatementRequest::make(account, institute, "abc", "secret", "client-1");
    auto received = std::make_shared<FKStatement>();
    FKStatementHandler handler(received, request.number);
    COfxClient client;
    if (!client.GetStatement(request.signOnFor(request.institute), request.bankId, request.number,
                             request.accountType, request.start, handler) ||
        received->transactions().size() != kEntries)
        std::printf("the exchange failed: %s\n", client.ErrorText().c_str());
}
} // namespace

int main() {
    BankServers servers({.statement = statement()});
    RunLoopMainThread mainThread;
    MainThread::install(&mainThread);
    ScratchFolder folder;
    FKDocumentDatabase document(folder.file("user.fkdatabase"));
    FKHouseholdGenerator::generate(100000, 1, 1);
    OnlineAccounts::storeBankList(servers.bank().url("/ofx"));
    auto account = OnlineAccounts::makeOnline("Checking 1", "12345", 102);
    std::printf("%zu transactions in %s\n", account->transactions().size(), account->name().c_str());

    double baseline =
        bestMilliseconds(1, [&] { exchangeOnly(*account, *FKDFinancialInstitute::findFirstByIUid(102)); });
    Immediate delegate;
    FKGoOnlineController controller(delegate);
    double run = bestMilliseconds(1, [&] {
        controller.goOnlineFor(account);
        while (controller.online())
            mainThread.runFor(0.001);
    });
    int filed = controller.downloadResults().empty() ? 0 : controller.downloadResults()[0].downloaded();
    std::printf("%d of %d entries filed, %d matched\n", filed, kEntries,
                filed ? controller.downloadResults()[0].matched() : 0);
    report("go online, 32,000 entries into 100,000", run, baseline, kLimitMs / baseline);
    std::printf("limit %.0f ms: %s\n", kLimitMs, run <= kLimitMs && filed == kEntries ? "ok" : "OVER");
    return run <= kLimitMs && filed == kEntries ? 0 : 1;
}
