/*
 * Covers the two stages of a downloaded statement. First FKStatementHandler, fed by COfxClient,
 * fills an FKStatement with the entries as texts; then transactionDataFromOfx turns one such
 * dictionary into the values of a transaction, choosing type, check number, amount and payee. The
 * first stage runs without a database. The second looks up types and currencies and creates payee
 * lookup items, so each of its tests opens an OnlineDatabase first.
 */
#include "FKStatement.h"
#include "COfxClient.h"
#include "CUID.h"
#include "FKDCurrency.h"
#include "FKDPayeeLookupItem.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDownloadCancel.h"
#include "FKStatementHandler.h"
#include "OfxFixtures.h"
#include "OnlineDatabase.h"
#include "ReadOnlyMemoryStream.h"

#include <algorithm>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <random>

using namespace OfxFixtures;

namespace {
// The first entry has no NAME and the second neither CHECKNUM nor MEMO, to show what stands in for
// an absent field. The grouping commas must survive in the stored texts.
const std::string kStatement =
    bankStatement("<BANKTRANLIST><DTSTART>20090101<DTEND>20090307"
                  "<STMTTRN><TRNTYPE>CHECK<DTPOSTED>20090301<TRNAMT>-100.00<FITID>F1<CHECKNUM>1234"
                  "<MEMO>Rent</STMTTRN>"
                  "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20090302<TRNAMT>1,010.50<FITID>F2<NAME>Refund</STMTTRN>"
                  "</BANKTRANLIST><LEDGERBAL><BALAMT>1,910.25<DTASOF>20090307</LEDGERBAL>");

struct Download {
    bool succeeded;
    int code;
    std::shared_ptr<FKStatement> statement;
    // Copied out of the handler, which ends with download(); the statement lives on through its
    // shared pointer.
    std::string handlerError;
};

// The statement response read for the account with that number.
Download download(const std::string& response, const std::string& accountNumber) {
    auto statement = std::make_shared<FKStatement>();
    FKStatementHandler handler(statement, accountNumber);
    ReadOnlyMemoryStream stream(response.data(), response.size());
    COfxClient client;
    bool succeeded = client.GetStatement(stream, handler);
    return {succeeded, client.ErrorCode(), statement, handler.errorText()};
}

// Uses the same keys as FKStatement::Transaction::dictionary(), so the result looks like an entry
// that the handler has read.
Value::Dictionary ofxTransaction(const std::string& amount, const std::string& type,
                                 const std::string& checkNumber = "", const std::string& name = "Shop") {
    return {{"date", "20090301"}, {"amount", amount}, {"type", type}, {"checkNum", checkNumber},
            {"name", name},       {"memo", "note"},   {"fitId", "F9"}};
}

// A statement of `entries` entries whose fields come in a shuffled order, some absent and some read by
// nobody, one tag a line as banks write them; and the entries that the handler must keep from it.
struct GeneratedStatement {
    std::string response;
    std::vector<FKStatement::Transaction> entries;
};

GeneratedStatement generatedStatement(int entries, unsigned seed) {
    // A fixed seed repeats the same statement on each run of one build. The expected entries are
    // made from the same variables as the text, so they agree whatever values are drawn.
    std::mt19937 random(seed);
    GeneratedStatement generated;
    std::string list = "<BANKTRANLIST>\r\n<DTSTART>20090101\r\n<DTEND>20090307\r\n";
    for (int i = 0; i < entries; ++i) {
        bool check = random() % 4 == 0;
        std::string type = check ? "CHECK" : random() % 2 ? "DEBIT" : "POS";
        // Days stop at 28, so that each drawn date exists in February too.
        std::string date = fmt::format("2009{:02}{:02}", random() % 12 + 1, random() % 28 + 1);
        std::string amount = fmt::format("-{}.{:02}", random() % 1000, random() % 100);
        std::string checkNumber = check ? std::to_string(1000 + i) : "";
        std::string fitId = fmt::format("F{}-{}", seed, i);
        std::string memo = random() % 3 ? fmt::format("Memo {}", i) : "";
        // Longer than the 32 characters that are kept. For entry 0 the text has 36, and the cut
        // falls right after the blank behind "is"; that blank is expected to stay.
        std::string name = random() % 4 ? fmt::format("Payee {} named longer than it is kept", i) : "";
        std::vector<std::string> fields = {"<TRNTYPE>" + type,  "<DTPOSTED>" + date,
                                           "<TRNAMT>" + amount, "<FITID>" + fitId,
                                           "<SIC>5411",         "<REFNUM>" + std::to_string(i)};
        if (check) fields.push_back("<CHECKNUM>" + checkNumber);
        if (!memo.empty()) fields.push_back("<MEMO>" + memo);
        if (!name.empty()) fields.push_back("<NAME>" + name);
        // Fields may come in any order, so the handler can settle the name only once the whole
        // entry is read: CHECKNUM or TRNTYPE, which replace a missing name, may come last.
        std::shuffle(fields.begin(), fields.end(), random);
        list += "<STMTTRN>\r\n";
        for (const std::string& field : fields)
            list += field + "\r\n";
        list += "</STMTTRN>\r\n";
        // Without a NAME a check is called "CHECK" plus its number, for example "CHECK 1007" for
        // entry 7, and another entry takes its type, such as "POS". A given name is cut to 32
        // characters.
        std::string kept = name.empty() ? check ? "CHECK " + checkNumber : type : name.substr(0, 32);
        generated.entries.emplace_back(date, amount, type, checkNumber, kept, memo, fitId);
    }
    generated.response = bankStatement(list + "</BANKTRANLIST>\r\n");
    return generated;
}

// Goes from the constant UID to the identifier of its row, since the transaction data refers to
// types by row. Needs an open database that holds the type.
int64_t typeIdentifier(const CUID& uid) {
    return FKDTransactionType::findFirstByUid(UID_ToData(uid))->identifier();
}
} // namespace

TEST(FKStatementHandler, FillsTheStatementWithTheTextsAsReceived) {
    Download result = download(kStatement, "12345");
    ASSERT_TRUE(result.succeeded) << result.code;
    const auto& transactions = result.statement->transactions();
    ASSERT_EQ(transactions.size(), 2u);
    EXPECT_EQ(transactions[0].dictionary(), (Value::Dictionary{{"date", "20090301"},
                                                               {"amount", "-100.00"},
                                                               {"type", "CHECK"},
                                                               {"checkNum", "1234"},
                                                               {"name", "CHECK 1234"},
                                                               {"memo", "Rent"},
                                                               {"fitId", "F1"}}));
    EXPECT_EQ(transactions[1].checkNum(), "");
    EXPECT_EQ(transactions[1].memo(), "");
    EXPECT_EQ(transactions[1].name(), "Refund");
    EXPECT_EQ(transactions[1].fitId(), "F2");
    // The dictionary must carry every compared field, empty ones included, for the entry to come
    // back equal.
    EXPECT_EQ(FKStatement::Transaction::fromDictionary(transactions[1].dictionary()), transactions[1]);
    EXPECT_EQ(result.statement->endingDate(), "20090307");
    EXPECT_EQ(result.statement->balanceAmount(), "1,910.25");
    EXPECT_DOUBLE_EQ(result.statement->balanceAmountAsDouble(), 1910.25);
}

TEST(FKStatementHandler, KeepsEveryEntryOfALongStatementInOrder) {
    // One entry, a few and thousands, the largest size with two seeds, so that different field
    // orders and gaps are met.
    for (auto [entries, seed] : {std::pair{1, 1u}, {45, 2u}, {3000, 3u}, {3000, 4u}}) {
        GeneratedStatement generated = generatedStatement(entries, seed);
        Download result = download(generated.response, "12345");
        ASSERT_TRUE(result.succeeded) << result.code;
        EXPECT_EQ(result.statement->transactions(), generated.entries)
            << entries << " entries, seed " << seed;
    }
}

TEST(FKStatementHandler, RefusesTheStatementOfAnotherAccount) {
    Download result = download(kStatement, "99999");
    EXPECT_FALSE(result.succeeded);
    // The handler's own code comes out through the client's ErrorCode(), while the wording, which
    // names both account numbers, stays with the handler.
    EXPECT_EQ(result.code, FKStatementHandler::kWrongAccount);
    EXPECT_TRUE(result.statement->transactions().empty());
    EXPECT_NE(result.handlerError.find("12345"), std::string::npos) << result.handlerError;
    EXPECT_NE(result.handlerError.find("99999"), std::string::npos) << result.handlerError;
}

TEST(FKStatementHandler, StopsWhileTheDownloadIsCancelled) {
    FKDownloadCancel::cancelDownload();
    Download result = download(kStatement, "12345");
    // Lowered before the checks, because the flag is shared by the process and would stop later
    // downloads as well.
    FKDownloadCancel::resetCancelDownload();
    EXPECT_FALSE(result.succeeded);
    EXPECT_EQ(result.code, COfxClient::kStopped);
}

TEST(FKStatement, ParamsReadAsText) {
    // The 30 goes in as a number and comes back as text; an absent key reads as empty text, not as
    // an error.
    FKStatement statement({{"account", "12345"}, {"days", 30}});
    EXPECT_EQ(statement.param("account"), "12345");
    EXPECT_EQ(statement.param("days"), "30");
    EXPECT_EQ(statement.param("missing"), "");
}

TEST(FKStatementTransactionData, ChoosesTypeCheckNumberAndAmount) {
    OnlineDatabase database;
    // The sign decides first: only a negative amount can be a check, a withdrawal or an ATM entry,
    // so 0.00 and 1,234.5 are deposits and lose their check numbers. Among negative ones DEBIT and
    // CHECK turn into a check when they bring a number other than zero; "0000" counts as none. POS
    // ignores the number 1001. The stored amount has no sign, so -12.34 becomes 12.34.
    const struct {
        std::string amount, type, checkNumber;
        const CUID& expectedType;
        int expectedCheckNumber;
        double expectedAmount;
    } cases[] = {
        {"-12.34", "DEBIT", "1001", kTransTypeCheckUID, 1001, 12.34},
        {"-12.34", "DEBIT", "", kTransTypeWithdrawalUID, 0, 12.34},
        {"-12.34", "DEBIT", "0000", kTransTypeWithdrawalUID, 0, 12.34},
        {"-7.00", "CHECK", "88", kTransTypeCheckUID, 88, 7.00},
        {"-40.00", "ATM", "", kTransTypeATMUID, 0, 40.00},
        {"-3.10", "POS", "1001", kTransTypeWithdrawalUID, 0, 3.10},
        {"0.00", "DEBIT", "1001", kTransTypeDepositUID, 0, 0.00},
        {"15", "CREDIT", "", kTransTypeDepositUID, 0, 15.00},
        {"1,234.5", "CHECK", "5", kTransTypeDepositUID, 0, 1234.50},
        {"-19,78", "POS", "", kTransTypeWithdrawalUID, 0, 19.78}, // a decimal comma
    };
    for (const auto& c : cases) {
        Value values(FKStatement::transactionDataFromOfx(ofxTransaction(c.amount, c.type, c.checkNumber)));
        std::string label = c.amount + " " + c.type + " " + c.checkNumber;
        EXPECT_EQ(values["typeId"].intValue(), typeIdentifier(c.expectedType)) << label;
        EXPECT_EQ(values["checkNumber"].intValue(), c.expectedCheckNumber) << label;
        // A transaction made from these values must show the number as text, and empty text where
        // the number is 0.
        std::string number = c.expectedCheckNumber ? std::to_string(c.expectedCheckNumber) : "";
        EXPECT_EQ(FKDTransaction::create(*values.dictionary())->specific(), number) << label;
        EXPECT_DOUBLE_EQ(values["amount"].doubleValue(), c.expectedAmount) << label;
        EXPECT_DOUBLE_EQ(values["baseAmount"].doubleValue(), c.expectedAmount) << label;
    }
}

TEST(FKStatementTransactionData, CarriesTheDownloadedValues) {
    OnlineDatabase database;
    Value values(FKStatement::transactionDataFromOfx(ofxTransaction("-5.00", "POS")));
    EXPECT_EQ(values["fitId"], Value("F9"));
    EXPECT_EQ(values["memo"], Value("note"));
    EXPECT_EQ(values["payeeName"], Value("Shop"));
    EXPECT_EQ(values["status"], Value(1));
    EXPECT_EQ(values["accepted"], Value(1));
    EXPECT_EQ(values["originalCurrencyId"].intValue(), FKDCurrency::baseCurrency()->identifier());
    ASSERT_TRUE(values["date"].date());
    // The day is stored as midnight GMT, whatever zone the test runs in. FKOfxImporter differs
    // here: it takes a date without a zone as the local day.
    EXPECT_EQ(*values["date"].date(), Date::fromUnixTime(1235865600)); // 2009-03-01 GMT

    // A date that cannot be read gives a null date and the rest is still converted. The keys left
    // out here, such as memo and fitId, are no obstacle either.
    Value undated(FKStatement::transactionDataFromOfx(
        {{"date", "March"}, {"amount", "1.00"}, {"type", "CREDIT"}, {"name", "Shop"}}));
    EXPECT_TRUE(undated["date"].isNull());
}

TEST(FKStatementTransactionData, PayeeLookupItemsAreMadeOnceAndRenameThePayee) {
    OnlineDatabase database;
    // Both entries have the same name, so the second must find the item that the first one
    // created: one row, and the same UID in both results.
    Value first(FKStatement::transactionDataFromOfx(ofxTransaction("-5.00", "POS", "", "GROCER #12")));
    Value second(FKStatement::transactionDataFromOfx(ofxTransaction("-6.00", "POS", "", "GROCER #12")));
    ASSERT_EQ(FKDPayeeLookupItem::count(), 1);
    auto item = FKDPayeeLookupItem::findFirstByName("GROCER #12");
    EXPECT_EQ(first["payeeLookupItemUid"], Value(item->uid()));
    EXPECT_EQ(second["payeeLookupItemUid"], Value(item->uid()));

    // The item is still found by the downloaded name "GROCER #12"; its user name only replaces the
    // payee given to entries converted from now on.
    item->setUserName("Grocer");
    item->save();
    Value renamed(FKStatement::transactionDataFromOfx(ofxTransaction("-7.00", "POS", "", "GROCER #12")));
    EXPECT_EQ(renamed["payeeName"], Value("Grocer"));
}

TEST(FKStatementTransactionData, ChecksKeepTheNameAndHaveNoLookupItem) {
    OnlineDatabase database;
    Value check(FKStatement::transactionDataFromOfx(ofxTransaction("-7.00", "CHECK", "88", "CHECK 88")));
    EXPECT_EQ(check["payeeName"], Value("CHECK 88"));
    // A check's name contains its number, so a lookup item for each would add a row per check that
    // no later entry matches.
    EXPECT_TRUE(check["payeeLookupItemUid"].isNull());
    EXPECT_EQ(FKDPayeeLookupItem::count(), 0);
}
