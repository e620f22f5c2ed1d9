/*
 * Runs the OFX importer on fixture files and on statements built in memory, then checks what
 * reached the account. An importer is made for one account, reads a path through ProcessFile or
 * bytes through ProcessBytes, and answers 0 on success or another number on refusal. The tests
 * then look at the account's transactions and, after a refusal, at the texts in Problems(). Where
 * dates matter they are compared as GMT instants, and a test that depends on local time sets the
 * zone first with TimeZoneScope.
 */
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
    return FKDAccount::createAccountNamed(name);
}

// Keys the account's transactions by FITID. Entries that share an id collapse to the last one
// listed, so a count or sum over a file that repeats an id must go over account.transactions()
// instead.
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
    // timegm reads the fields as GMT whatever the local zone is, so expected instants stay fixed
    // while a TimeZoneScope is active; mktime would shift them. std::tm counts years from 1900 and
    // months from 0, so March 2009 is stored as 109 and 2.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    return Date::fromUnixTime(static_cast<double>(timegm(&parts)));
}

struct Expected {
    const char* fitId;
    // A reference, so the type constant has to outlive the table row.
    const CUID& type;
    double amount;
    int checkNumber;
    const char* payee;
};

class FKOfxImporterTest : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each test opens its own database
    // and two tests can both use an account named "Current".
    OnlineDatabase database;
};
} // namespace

TEST_F(FKOfxImporterTest, FilesEachEntryByItsBankTransactionType) {
    // New York is five hours behind GMT on 1 March 2009, before daylight saving begins, so the
    // local midnight of B1 is 05:00 GMT. In another zone the expected instant would not fit.
    TimeZoneScope zone("America/New_York");
    auto account = savedAccount("Current");
    // A currency other than the base one makes the later checks tell something: each entry must
    // take the account's currency, and its base amount must equal its amount, with no conversion.
    for (const auto& currency : FKDCurrency::currencies())
        if (!currency->isBase()) {
            account->setCurrency(currency);
            break;
        }
    account->save();
    FKOfxImporter importer(account);
    ASSERT_EQ(importer.ProcessFile(fixture("checking.ofx")), 0);
    EXPECT_EQ(importer.AccountName(), "0001234567890123456789012");

    // Amounts are expected without a sign, because the direction lies in the type: B7 is a deposit
    // of 10.00 and B3 a withdrawal of 40.00. A check needs a number, so B4 becomes one through its
    // 567 although the bank calls it a DEBIT.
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
        // The check number is read only from an entry of check type; the others count as 0, which
        // is what their rows hold.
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

TEST_F(FKOfxImporterTest, ImportsAFileOnceKeepingTheFitIdsItRepeats) {
    auto account = savedAccount("Card");
    ASSERT_EQ(FKOfxImporter(account).ProcessFile(fixture("card.qfx")), 0);
    // Banks reuse a FITID within one file: both entries C1 are imported.
    ASSERT_EQ(account->transactions().size(), 3u);
    // Summed over the list, since byFitId would drop one of the two C1. With C2 at +5.00, the two
    // C1 together make -39.98. realAmount carries the sign that amount leaves to the type.
    double total = 0;
    for (const auto& transaction : account->transactions())
        total += transaction->realAmount();
    EXPECT_DOUBLE_EQ(total, -34.98);
    EXPECT_DOUBLE_EQ(byFitId(*account).at("C2")->realAmount(), 5.00);

    // A second import adds nothing: ids the account held before the import are skipped, while a
    // repeat within one file is not. The count comes from a lookup by account id, not from the
    // account's own list.
    ASSERT_EQ(FKOfxImporter(account).ProcessFile(fixture("card.qfx")), 0);
    EXPECT_EQ(FKDTransaction::findAllByAccountId(account->identifier()).size(), 3u);
}

TEST_F(FKOfxImporterTest, KeepsAnAccountsTransactionsAndSkipsTheFitIdsItHolds) {
    auto account = savedAccount("Current");
    auto typed = account->createTransaction();
    typed->setPayeeName(std::string("Typed by hand"));
    typed->save();
    // This entry already holds the id B2. The file brings B1 to B8, so seven are added to the two
    // present, which makes nine. B2 keeps its 1.00 although the file says 100.00: a held entry is
    // skipped, not updated.
    auto downloaded = account->createTransaction();
    downloaded->setFitId(std::string("B2"));
    downloaded->setAmount(1.0);
    downloaded->save();

    ASSERT_EQ(FKOfxImporter(account).ProcessFile(fixture("checking.ofx")), 0);
    EXPECT_EQ(FKDTransaction::findAllByAccountId(account->identifier()).size(), 9u);
    EXPECT_DOUBLE_EQ(byFitId(*account).at("B2")->amount(), 1.0);
    EXPECT_EQ(typed->payeeName(), "Typed by hand");
}

TEST_F(FKOfxImporterTest, ReadsAmountsDatesAndTextsAsBanksWriteThem) {
    // Paris differs from GMT, so an explicit zone has to win over the local one. Noon at [0:GMT]
    // stays noon GMT, and midnight of 5 September 2003 at +9 is 15:00 GMT on the 4th.
    TimeZoneScope zone("Europe/Paris");
    struct Case {
        const char* what;
        std::string entry;
        // In these amounts the last separator is the decimal one: "1.234,56" gives 1234.56 and
        // "1,234.5" gives 1234.50. A leading plus is accepted.
        double amount;
        Date date;
        // Expected in UTF-8 whatever the file uses: the Windows-1252 bytes E9 and 80 must come out
        // as the two-byte "é" and the three-byte euro sign.
        const char* payee;
        bool utf8 = false;
    } cases[] = {
        {"decimal comma", "<TRNAMT>-19,78<DTPOSTED>20090301120000[0:GMT]<NAME>A", -19.78, gmt(2009, 3, 1, 12),
         "A"},
        {"grouped decimal comma", "<TRNAMT>+1.234,56<DTPOSTED>20090301120000[0:GMT]<NAME>A", 1234.56,
         gmt(2009, 3, 1, 12), "A"},
        {"grouped decimal point", "<TRNAMT>-1,234.5<DTPOSTED>20090301120000[0:GMT]<NAME>A", -1234.50,
         gmt(2009, 3, 1, 12), "A"},
        {"zone east of GMT", "<TRNAMT>1.00<DTPOSTED>20030905000000[+9:JST]<NAME>A", 1.00, gmt(2003, 9, 4, 15),
         "A"},
        {"closed leaf elements",
         "<TRNAMT>-10.00</TRNAMT><DTPOSTED>20090301120000[0:GMT]</DTPOSTED><NAME>A</NAME>", -10.00,
         gmt(2009, 3, 1, 12), "A"},
        {"UTF-8 by the header's encoding",
         "<TRNAMT>1.00<DTPOSTED>20090301120000[0:GMT]<NAME>Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro", 1.00,
         gmt(2009, 3, 1, 12), "Caf\xC3\xA9 M\xC3\xA9tro \xE2\x82\xACuro", true},
        {"Windows-1252 by the charset", "<TRNAMT>1.00<DTPOSTED>20090301120000[0:GMT]<NAME>Caf\xE9 \x80uro",
         1.00, gmt(2009, 3, 1, 12), "Caf\xC3\xA9 \xE2\x82\xACuro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // F1 has no end tag; its value ends where the entry's first tag begins.
        std::string file = bankStatement("<BANKTRANLIST><DTEND>20090307<STMTTRN><TRNTYPE>OTHER<FITID>F1" +
                                         c.entry + "</STMTTRN></BANKTRANLIST>");
        if (c.utf8)
            file.replace(file.find("ENCODING:USASCII\r\nCHARSET:1252"), 29, "ENCODING:UTF-8\r\nCHARSET:NONE");
        // c refers into the array, so the pointer difference is the case's index; with c as a copy
        // it would mean nothing. Each case needs its own account, because one shared account would
        // already hold F1 and skip it from the second case on.
        auto account = savedAccount("Account " + std::to_string(&c - cases));
        ASSERT_EQ(FKOfxImporter(account).ProcessBytes(file), 0);
        ASSERT_EQ(account->transactions().size(), 1u);
        const FKDTransaction& t = *account->transactions().front();
        EXPECT_DOUBLE_EQ(t.realAmount(), c.amount);
        EXPECT_EQ(t.date(), c.date);
        EXPECT_EQ(t.payeeName(), c.payee);
    }
}

namespace {
// A list with one DEBIT of -1.00. Only the id varies, so the ids found later tell which statements
// were imported.
std::string entries(const std::string& fitId) {
    return "<BANKTRANLIST><DTEND>20090307<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20090301<TRNAMT>-1.00<FITID>" +
           fitId + "</STMTTRN></BANKTRANLIST>";
}
} // namespace

TEST_F(FKOfxImporterTest, ImportsEveryStatementOfTheAccountsOwnNumber) {
    struct Case {
        const char* what;
        // Empty means that the account has no number of its own; the first statement then decides
        // which account is read, here 111.
        const char* number;
        std::string file;
        std::vector<std::string> fitIds;
    } cases[] = {
        {"no number: the first statement's account",
         "",
         bankResponse(statementResponse("111", entries("A")) + statementResponse("111", entries("B"))),
         {"A", "B"}},
        {"the account's number",
         "222",
         bankResponse(statementResponse("222", entries("A")) + statementResponse("222", entries("B"))),
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto account = savedAccount("Account " + std::to_string(&c - cases));
        account->setNumber(std::string(c.number));
        account->save();
        ASSERT_EQ(FKOfxImporter(account).ProcessBytes(c.file), 0);
        std::vector<std::string> fitIds;
        // The map yields ids in text order, so the expected lists must be sorted too. The order of
        // import is not checked.
        for (const auto& [fitId, transaction] : byFitId(*account))
            fitIds.push_back(fitId);
        EXPECT_EQ(fitIds, c.fitIds);
    }
}

TEST_F(FKOfxImporterTest, ImportsNothingFromAFileThatAlsoHoldsOtherAccountsAndNamesThem) {
    // One statement of another account stops the whole import, even beside statements that fit.
    // Without a number the first statement's 111 counts as the account's own, and the others are
    // named once each in order of appearance: 222, then 333, although 222 comes twice. For 999 no
    // statement fits, so 111 is named.
    struct Case {
        const char* number;
        std::vector<const char*> statements;
        const char* others;
    } cases[] = {
        {"", {"111", "222", "111", "333", "222"}, "222, 333"},
        {"222", {"111", "222"}, "111"},
        {"999", {"111"}, "111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.others);
        std::string statements;
        for (const char* id : c.statements)
            statements += statementResponse(id, entries(std::string("F") + id));
        auto account = savedAccount(std::string("Account ") + c.number);
        account->setNumber(std::string(c.number));
        account->save();
        FKOfxImporter importer(account);
        EXPECT_EQ(importer.ProcessBytes(bankResponse(statements)), -1);
        EXPECT_TRUE(account->transactions().empty());
        ASSERT_EQ(importer.Problems().size(), 1u);
        EXPECT_EQ(importer.Problems().front().text,
                  std::string("The file also holds statements of other accounts (") + c.others +
                      "), so nothing was imported. Import them one by one, each into its own account.");
    }
}

TEST_F(FKOfxImporterTest, RefusesWhatItCannotReadSayingWhatAndWhereAndWritesNothing) {
    // This valid entry stands before the faulty one, so an empty account afterwards shows that
    // entries read before the fault are not kept.
    const std::string good = "<STMTTRN><TRNTYPE>ATM<DTPOSTED>20090301<TRNAMT>-25.00<FITID>F1</STMTTRN>";
    auto withEntry = [&](const std::string& fields) {
        return bankStatement("<BANKTRANLIST><DTEND>20090307" + good + "<STMTTRN>" + fields +
                             "</STMTTRN></BANKTRANLIST>");
    };
    struct Case {
        const char* what;
        std::string bytes;
        // A fault in the file gives kMalformed or kMissing. A status code sent by the bank, here
        // 2000, comes back unchanged with the bank's message as the problem, and the valid entry
        // beside it is not imported.
        int result;
        // For the bad amount and date the FITID follows the faulty field, yet the message names
        // F2, so it can be worded only after the id has been read. "201120000000" fails because
        // its month would be 20.
        const char* message;
    } cases[] = {
        {"OFX 2",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n" +
             bankStatement("").substr(kHeader.size()),
         COfxClient::kMalformed, "This file is an OFX 2 (XML) statement, which cannot be imported."},
        {"investment statement",
         kHeader + "<OFX>" + signOn() +
             "<INVSTMTMSGSRSV1><INVSTMTTRNRS></INVSTMTTRNRS></INVSTMTMSGSRSV1></OFX>",
         COfxClient::kMalformed, "This file is an investment statement, which cannot be imported."},
        {"amount", withEntry("<TRNTYPE>ATM<DTPOSTED>20090302<TRNAMT>$120<FITID>F2"), COfxClient::kMalformed,
         "The entry F2: the amount \"$120\" is not a number."},
        {"date", withEntry("<TRNTYPE>ATM<DTPOSTED>201120000000<TRNAMT>1<FITID>F2"), COfxClient::kMalformed,
         "The entry F2: the date \"201120000000\" is not an OFX date."},
        {"missing element", withEntry("<TRNTYPE>ATM<DTPOSTED>20090302<TRNAMT>-5.00"), COfxClient::kMissing,
         "The statement lacks the element <FITID>."},
        {"end tag of no open element", withEntry("<TRNTYPE>ATM</CODE>"), COfxClient::kMalformed,
         "Reading stopped at the end tag </CODE>, which closes no open element."},
        {"unknown element", withEntry("<VALUEDATE>20090302"), COfxClient::kMalformed,
         "Reading stopped at the element <VALUEDATE>, which is not part of an OFX statement."},
        {"no statement", kHeader + "<OFX>" + signOn() + "</OFX>", COfxClient::kMissing,
         "The file holds no bank or credit-card statement."},
        {"no OFX header", "<OFX><SIGNONMSGSRSV1>", COfxClient::kMalformed,
         "The file is not an OFX statement."},
        {"statement status",
         bankStatement("<BANKTRANLIST><DTEND>20090307" + good + "</BANKTRANLIST>", signOn(),
                       "<CODE>2000<SEVERITY>ERROR<MESSAGE>General error"),
         2000, "General error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto account = savedAccount("Account " + std::to_string(&c - cases));
        FKOfxImporter importer(account);
        EXPECT_EQ(importer.ProcessBytes(c.bytes), c.result);
        EXPECT_TRUE(account->transactions().empty());
        ASSERT_EQ(importer.Problems().size(), 1u);
        EXPECT_EQ(importer.Problems().front().text, c.message);
    }
}

TEST_F(FKOfxImporterTest, RefusesAnEmptyOrMissingFile) {
    ScratchFolder folder;
    auto account = savedAccount("Current");
    // An empty file and an absent one give the same -1 as a file with other accounts' statements,
    // so the number alone does not tell the causes apart.
    EXPECT_EQ(FKOfxImporter(account).ProcessFile(folder.write("empty.ofx", "")), -1);
    EXPECT_EQ(FKOfxImporter(account).ProcessFile(folder.file("missing.ofx")), -1);
}
