/*
 * Fetches the bank list or one bank's details from the directory server and turns the answers into
 * local data. updateFiList waits for the network on the calling thread, then hands the answer to
 * processChanges on the main thread, which swaps the institutes and records the list's version.
 * updateFiItem only fills the caller's fields and leaves the database alone.
 */
#include "FKFidbClient.h"

#include "FKDFinancialInstitute.h"
#include "FKDownloadCancel.h"
#include "FKInstituteFields.h"
#include "NQServerCommunicator.h"
#include "OnMainThread.h"
#include "UserDefaults.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"
#include "ZuTransaction.h"

#include <charconv>

namespace {
constexpr const char* kBankListPath = "/server/corvel.php?Action=banklist&Version=0";
constexpr const char* kBankDetailPath = "/server/corvel.php?Action=bankdetail&Bankid=";
// processChanges reads the version under this key, where updateFiList puts it; an answer passed in
// directly needs it too.
constexpr const char* kChangeNumberKey = "ChangeNumber";

// A number of the directory's answer; 0 when it is absent, not a whole number or out of range.
int directoryInteger(const Value& value) {
    std::string text = value.stringValue();
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0;
    size_t end = text.find_last_not_of(" \t\r\n") + 1;
    int number = 0;
    // The whole trimmed text must be used up: " 42\n" gives 42, while "42x" stops at the x and
    // gives 0.
    auto [rest, error] = std::from_chars(text.data() + start, text.data() + end, number);
    return error == std::errc() && rest == text.data() + end ? number : 0;
}

// One BANK arrives as a dictionary, several as a list.
Value::Array bankEntries(const Value::Dictionary& answer) {
    // This copy must outlive the reference taken into it on the next line.
    const Value whole(answer);
    const Value& banks = whole["BANKS"]["BANK"];
    if (banks.dictionary()) return {banks};
    return banks.array() ? *banks.array() : Value::Array{};
}

int64_t lastInstituteIdentifier() {
    // max() over an empty table is NULL, which ifnull turns into 0, so the later delete matches no
    // old row.
    return ZuSqlite::defaultDatabase()
        ->cachedStatement("SELECT ifnull(max(identifier), 0) FROM financial_institutes")
        ->executeSingleIntegerResult();
}

void deleteInstitutesUpTo(int64_t last) {
    auto statement = ZuSqlite::defaultDatabase()->cachedStatement(
        "DELETE FROM financial_institutes WHERE identifier <= ?");
    statement->bindInt64(last, 1);
    while (statement->step()) {
    }
    // The objects in memory must go with their rows, or a lookup could still find a deleted bank.
    FKDFinancialInstitute::existingObjects().eraseIf(
        [last](ZuObjectKey key, const auto&) { return key <= last; });
}

std::string text(const Value::Dictionary& answer, const char* key) {
    return Value(answer)[key].stringValue();
}
} // namespace

FKFidbClient::FKFidbClient(std::string baseAddress) : _baseAddress(std::move(baseAddress)) {}

FKFidbClient FKFidbClient::configuredClient() {
    std::string address = UserDefaults::standardUserDefaults().stringForKey(kDirectoryAddressKey);
    return FKFidbClient(address.empty() ? kDefaultDirectoryAddress : address);
}

bool FKFidbClient::updateFiList() const {
    std::optional<Value::Dictionary> answer =
        NQServerCommunicator::sharedCommunicator().postFiUpdateNew(_baseAddress + kBankListPath);
    // The last point at which a cancel counts; from here on the list is stored.
    if (!answer || FKDownloadCancel::downloadCanceled()) return false;
    (*answer)[kChangeNumberKey] = directoryInteger(Value(*answer)["VERSION"]);
    // Capturing the local answer by reference works because this call waits until the main thread
    // is done.
    runOnMainThread([&answer] { processChanges(*answer); });
    return true;
}

void FKFidbClient::processChanges(const Value::Dictionary& answer) {
    Value::Array banks = bankEntries(answer);
    if (!banks.empty()) replaceInstitutes(banks);
    // An unreadable version is stored as 0, which the go-online controller takes for "no list
    // yet", so its next run downloads the list again.
    FKDFinancialInstitute::setChangeNumber(directoryInteger(Value(answer)[kChangeNumberKey]));
}

// The new rows are written before the old ones go, so that they get row ids no replaced institute
// ever had: a stale institute object that is saved later updates no row instead of a new bank.
void FKFidbClient::replaceInstitutes(const Value::Array& banks) {
    ZuTransaction transaction;
    // Divides old from new and must be read before the first save: with 40 here, the new banks get
    // rows from 41 on and the delete takes those up to 40.
    int64_t last = lastInstituteIdentifier();
    try {
        for (const Value& bank : banks) {
            auto institute = FKDFinancialInstitute::create();
            institute->setIUid(directoryInteger(bank["UID"]));
            institute->setName(bank["BANKNAME"].stringValue());
            institute->save();
        }
        deleteInstitutesUpTo(last);
        transaction.commit();
    } catch (...) {
        // The records saved before the failure name rows that the rollback takes back.
        FKDFinancialInstitute::existingObjects().eraseIf(
            [last](ZuObjectKey key, const auto&) { return key > last; });
        throw;
    }
}

bool FKFidbClient::updateFiItem(FKInstituteFields& fields) const {
    std::optional<Value::Dictionary> answer = NQServerCommunicator::sharedCommunicator().postFiUpdateNew(
        _baseAddress + kBankDetailPath + std::to_string(fields.iUid));
    if (!answer) return false;
    // The fields are changed only once an answer is there, so a failed request leaves the caller's
    // values as they were.
    fields.infoVersion = 1;
    fields.url = text(*answer, "URL");
    fields.org = text(*answer, "ORG");
    fields.appId = text(*answer, "QWIN");
    fields.appVer = text(*answer, "APPVER");
    fields.fid = text(*answer, "FID");
    return true;
}
