#include "FKOfxImporter.h"
#include "COfxClient.h"
#include "CUID.h"
#include "FKDAccount.h"
#include "FKDCurrency.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "OfxFixtures.h"
#include "OnlineDatabase.h"
#include "TimeZoneScope.h"

#include <ctime>
#include <gtest/gtest.h>
#include <map>

using namespace OfxFixtures;

namespace {
std::string fixture(const std::string& name) {
    return std::string(FENMARK_TEST_DIR) + "/fixtures/" + name;
}

FKDAccount::Pointer savedAccount(const std::string& name) {
    auto account = FKDAccount::createNewAccount();
    account->setName(name);
    account->saveAndUpdateCategory();
    return account;
}

std::map<std::string, FKDTransaction::Pointer> byFitId(FKDAccount& account) {
    std::map<std::string, FKDTransaction::Pointer> result;
    for (const auto& transaction : account.transactions())
        result[transaction->fitId()] = transaction;
    return result;
}

Value::Data typeUid(const FKDTransaction& transaction) {
    return transaction.type()->uid();
}

// The instant of a GMT wall-clock time.
Date gmt(int year, int month, int day, int hour) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    return Date::fromUnixTime(static_cast<double>(timegm(&parts)));
}

struct Expected {
    const char* fitId;
    const CUID& type;
    double amount;
    int checkNumber;
    const char* payee;
};

class FKOfxImporterTest : public ::testing::Test {
protected:
    OnlineDatabase database;
};
} // namespace

TEST_F(FKOfxImporterTest, FilesEachEntryByItsBankTransactionType) {
    TimeZoneScope zone("America/New_York");
    auto account = savedAccount("Current");
    for (const auto& currency : FKDCurrency::currencies())
        if (!currency->isBase()) {
            account->setCurrency(currency);
            break;
        }
    account->save();
    FKOfxImporter importer(account);
    ASSERT_EQ(importer.ProcessFile(fixture("checking.ofx")), 0);
    EXPECT_EQ(importer.AccountName(), "0001234567890123456789012");

    const Expected cases[] = {
        {"B1", kTransTypeATMUID, 25.00, 0, "Caf\xC3\xA9 Machine"},
        {"B2", kTransTypeCheckUID, 100.00, 1234, "CHECK 1234"},
        {"B3", kTransTypeWithdrawalUID, 40.00, 0, "Landlord"}, // CHECK without CHECKNUM
        {"B4", kTransTypeCheckUID, 12.34, 567, "Hardware"},    // DEBIT with a check number
        {"B5", kTransTypeWithdrawalUID, 7.50, 0, "DEBIT"},     // no NAME, no PAYEE
        {"B6", kTransTypeDepositUID, 10.00, 0, "Employer"},
        {"B7", kTransTypeDepositUID, 10.00, 0, "Refund"},     // a positive DEBIT
        {"B8", kTransTypeWithdrawalUID, 1003.00, 0, "Store"}, // a type of no rule
    };
    auto transactions = byFitId(*account);
    ASSERT_EQ(transactions.size(), std::size(cases));
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.fitId);
        const FKDTransaction& t = *transactions.at(expected.fitId);
        EXPECT_EQ(typeUid(t), UID_ToData(expected.type));
        EXPECT_DOUBLE_EQ(t.amount(), expected.amount);
        EXPECT_DOUBLE_EQ(t.baseAmount(), expected.amount);
        EXPECT_EQ(t.isCheckType() ? t.checkNumber() : 0, expected.checkNumber);
        EXPECT_EQ(t.payeeName(), expected.payee);
        EXPECT_EQ(t.status(), FKDTransaction::kStatusCleared);
        EXPECT_TRUE(t.wasDownloaded());
        EXPECT_EQ(t.originalCurrency(), account->currency());
        EXPECT_TRUE(t.category() == nullptr);
    }
    EXPECT_EQ(transactions.at("B1")->memo(), "Cash");
    // A date without a zone is the local day; an explicit zone is an offset from GMT.
    EXPECT_EQ(transactions.at("B1")->date(), gmt(2009, 3, 1, 5));
    EXPECT_EQ(transactions.at("B7")->date(), gmt(2009, 3, 6, 17));
}

TEST_F(FKOfxImporterTest, ImportsAQfxFileOnceAndSkipsRepeatedFitIds) {
    auto account = savedAccount("Card");
    FKOfxImporter importer(account);
    ASSERT_EQ(importer.ProcessFile(fixture("card.qfx")), 0);
    auto transactions = byFitId(*account);
    ASSERT_EQ(account->transactions().size(), 2u);
    EXPECT_EQ(transactions.at("C1")->payeeName(), "Bookshop");
    EXPECT_DOUBLE_EQ(transactions.at("C1")->realAmount(), -19.99);
    EXPECT_DOUBLE_EQ(transactions.at("C2")->realAmount(), 5.00);

    ASSERT_EQ(FKOfxImporter(account).ProcessFile(fixture("card.qfx")), 0);
    EXPECT_EQ(FKDTransaction::findAllByAccountId(account->identifier()).size(), 2u);
}

TEST_F(FKOfxImporterTest, KeepsAnAccountsTransactionsAndSkipsTheFitIdsItHolds) {
    auto account = savedAccount("Current");
    auto typed = account->createTransaction();
    typed->setPayeeName(std::string("Typed by hand"));
    typed->save();
    auto downloaded = account->createTransaction();
    downloaded->setFitId(std::string("B2"));
    downloaded->setAmount(1.0);
    downloaded->save();

    ASSERT_EQ(FKOfxImporter(account).ProcessFile(fixture("checking.ofx")), 0);
    EXPECT_EQ(FKDTransaction::findAllByAccountId(account->identifier()).size(), 9u);
    EXPECT_DOUBLE_EQ(byFitId(*account).at("B2")->amount(), 1.0);
    EXPECT_EQ(typed->payeeName(), "Typed by hand");
}

TEST_F(FKOfxImporterTest, FailsOnFilesThatAreNoStatement) {
    const std::string entry = "<STMTTRN><TRNTYPE>ATM<DTPOSTED>20090301<TRNAMT>-25.00<FITID>F1</STMTTRN>";
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        size_t imported;
    } cases[] = {
        {"no OFX header", "<OFX><SIGNONMSGSRSV1>", COfxClient::kMalformed, 0},
        {"unknown tag", kHeader + "<BOGUS>", COfxClient::kMalformed, 0},
        {"closed leaf elements", kHeader + "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE>",
         COfxClient::kMalformed, 0},
        {"statement status",
         bankStatement("<BANKTRANLIST><DTEND>20090307" + entry + "</BANKTRANLIST>", signOn(),
                       "<CODE>2000<SEVERITY>ERROR"),
         2000, 0},
        {"entry without FITID",
         bankStatement("<BANKTRANLIST><DTEND>20090307" + entry +
                       "<STMTTRN><TRNTYPE>ATM<DTPOSTED>20090302<TRNAMT>-5.00</STMTTRN></BANKTRANLIST>"),
         COfxClient::kMissing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto account = savedAccount(c.what);
        EXPECT_EQ(FKOfxImporter(account).ProcessBytes(c.bytes), c.result);
        EXPECT_EQ(FKDTransaction::findAllByAccountId(account->identifier()).size(), c.imported);
    }
}

TEST_F(FKOfxImporterTest, RefusesAnEmptyOrMissingFile) {
    ScratchFolder folder;
    auto account = savedAccount("Current");
    EXPECT_EQ(FKOfxImporter(account).ProcessFile(folder.write("empty.ofx", "")), -1);
    EXPECT_EQ(FKOfxImporter(account).ProcessFile(folder.file("missing.ofx")), -1);
}
