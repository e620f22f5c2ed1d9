/*
 * Carries out the work on an account: making and naming it, keeping its category in step,
 * balances, transaction lists, transfers, reconciling and deletion. Balances are not summed here
 * but asked of the shared FKAccountBalances, so they are missing, 0 or an empty text while no
 * register is open. The lists of transactions by date or status go through registerTransactions,
 * which passes over other kinds such as scheduled ones. finishReconcile and deleteAccount change
 * several records and therefore run inside ZuTransaction::runWhole, with a second function that
 * reads the records again after a rollback.
 */
#include "FKDAccount.h"

#include "CUID.h"
#include "FKAccountBalances.h"
#include "FKBundle.h"
#include "FKDCategory.h"
#include "FKDCurrency.h"
#include "FKDFinancialInstitute.h"
#include "FKDNameComparison.h"
#include "FKDScheduledTransaction.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKMoney.h"
#include "InternalInconsistencyException.h"
#include "LocalCalendar.h"
#include "Localized.h"
#include "PVDateRange.h"
#include "Utf8Text.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {
bool isInvalidNameCharacter(char c) {
    return std::string_view(FKDAccount::kInvalidAccountNameCharacters).find(c) != std::string_view::npos;
}

// The byte length of the first `count` characters of a UTF-8 text.
size_t prefixLength(const std::string& text, size_t count) {
    // A byte of the form 10xxxxxx continues a character, so only the other bytes count. The loop
    // returns where the character after the last wanted one starts: "aéb" with a count of 2 gives
    // 3, one byte for "a" and two for "é".
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] & 0xC0) != 0x80 && count-- == 0) return i;
    return text.size();
}

// The position of the account's default type in the list of types, by the account's type index.
size_t defaultTypePosition(int typeIndex) {
    // Positions count from 1; defaultTransactionType subtracts 1 for the vector.
    switch (typeIndex) {
    case 1:
        return 2;
    case 3:
        return 3;
    case 4:
    case 5:
    case 7:
        return 4;
    case 6:
        return 6;
    default:
        return 1;
    }
}

// The records in memory as a rollback left the file.
void rereadAccountsAndTransactions() {
    // The returned lists are dropped; the calls are made for the reading alone.
    FKDAccount::accounts();
    FKDTransaction::transactions();
}
} // namespace

// Class operations

void FKDAccount::loadDefaults() {
    load(FKBundle::requirePath("default_accounts", "plist", "Can't find path to default accounts"));
    createCategoriesForAllAccounts();
}

void FKDAccount::createCategoriesForAllAccounts() {
    for (const auto& account : accounts()) {
        // Skipping these keeps createCategory's assertion from failing and lets the function run
        // again without changing finished accounts.
        if (account->category()) continue;
        account->createCategory();
        account->save();
    }
}

FKDAccount::Pointer FKDAccount::createNewAccount() {
    Value::Dictionary values{{"name", localized("New Account")}, {"includeInMasterBalance", true}};
    if (auto base = FKDCurrency::baseCurrency()) values["currencyId"] = base->identifier();
    return create(values);
}

FKDAccount::Pointer FKDAccount::createNewAccount(const std::string& name) {
    auto account = createNewAccount();
    account->setName(name);
    return account;
}

FKDAccount::Pointer FKDAccount::createAccountNamed(const std::string& name) {
    auto account = createNewAccount(name);
    // Up to here the name has been set without a test. An account that has no category yet gets
    // its name validated in this call, which raises for a bad or taken one.
    account->saveAndUpdateCategory();
    return account;
}

bool FKDAccount::isValidAccountName(const std::string& name) {
    size_t length = FKDCharacterCount(name);
    return length >= 1 && length <= kMaxNameLength &&
           std::none_of(name.begin(), name.end(), isInvalidNameCharacter);
}

std::string FKDAccount::sanitizeAccountName(const std::string& name) {
    std::string result = name;
    std::replace_if(result.begin(), result.end(), isInvalidNameCharacter, '-');
    // Replacing goes byte for byte and the cut falls between characters, so a multi-byte character
    // is not split. An empty name stays empty and still fails isValidAccountName.
    return result.substr(0, prefixLength(result, kMaxNameLength));
}

bool FKDAccount::isValidCheckNumber(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    // "007" passes, while "000", "+7" and "12a" do not. The length has no limit here;
    // checkNumberValue holds a number that is too large to INT_MAX.
    return std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           text->find_first_not_of('0') != std::string::npos;
}

int FKDAccount::checkNumberValue(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos) return 0;
    const char* begin = text.data() + start;
    const char* end = text.data() + text.size();
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand.
    // It stops at the first character that is no digit: " +12a" gives 12, and "abc" gives 0.
    if (*begin == '+') ++begin;
    int value = 0;
    auto [next, error] = std::from_chars(begin, end, value);
    // On overflow from_chars leaves value unchanged, so the limit is chosen by the sign:
    // "99999999999" gives INT_MAX.
    if (error == std::errc::result_out_of_range) return *begin == '-' ? INT_MIN : INT_MAX;
    return error == std::errc() ? value : 0;
}

bool FKDAccount::onlineAccountInUse(const std::string& bankId, const std::string& accountNumber,
                                    const FKDAccount* except) {
    auto list = accounts();
    // Passing the account being edited as except keeps it from clashing with itself; with nullptr
    // every online account is compared.
    return std::any_of(list.begin(), list.end(), [&](const auto& account) {
        return account.get() != except && account->online() && account->bankId() == bankId &&
               account->number() == accountNumber;
    });
}

// Identity, check numbers, type

void FKDAccount::postCreate(const Value::Dictionary& initialValues) {
    auto wellKnown = initialValues.find("wellKnownUid");
    // A missing number or 0 leaves the record's UID as it is; without this test,
    // UID_ForWellKnownNumber would make a new one for 0.
    if (wellKnown == initialValues.end() || wellKnown->second.intValue() == 0) return;
    setUid(UID_ForWellKnownNumber(static_cast<uint16_t>(wellKnown->second.intValue())));
}

int FKDAccount::nextCheckNumber() const {
    int last = lastCheckNumber();
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined, so the number stays
    // there.
    return last == INT_MAX ? last : last + 1;
}

void FKDAccount::setLastCheckNumber(int number) {
    setSpecific(std::to_string(number));
    announce("checkNumber");
}

std::shared_ptr<FKDTransactionType> FKDAccount::defaultTransactionType() const {
    auto types = FKDTransactionType::transactionTypes();
    // A type index above the number of transaction types gives no default, and neither does a
    // position past the end of the list. Index 4 gives position 4 and so types[3].
    if (typeIndex() > static_cast<int>(types.size())) return nullptr;
    size_t position = defaultTypePosition(typeIndex());
    return position <= types.size() ? types[position - 1] : nullptr;
}

// The account category

void FKDAccount::createCategory() {
    assertThat(!category(), "don't create an account category if it already exists");
    // A category that already has this name is taken instead of a second one being made. The
    // account itself is not saved here; the callers do that.
    setCategory(FKDCategory::findOrCreateByName(categoryName()));
}

std::optional<FKError> FKDAccount::validateName(const std::string& name) const {
    return validateName(name, identifier());
}

std::optional<FKError> FKDAccount::validateNewName(const std::string& name) {
    // There is no own row to leave out of the comparison, so an identifier not expected among the
    // accounts is passed and each account of that name counts as another.
    return validateName(name, std::numeric_limits<int64_t>::max());
}

std::optional<FKError> FKDAccount::validateName(const std::string& name, int64_t ownIdentifier) {
    if (!isValidAccountName(name))
        return FKError::invalidValue(localized("An account name must be 1 to 25 characters long and must "
                                               "not contain any of the characters \\ / : * ? \" < > |."));
    // Read apart from the loaded records, which a finder would read over with their rows: this
    // account's new name is not saved yet.
    auto sameName =
        by(entityDescription().columns[kName].findBy, kName, Value(name), requireDefaultDatabase(), false);
    // The account's own row can turn up here, for instance when only the case of its letters
    // changes, and is no duplicate.
    for (const auto& other : sameName)
        if (other->identifier() != ownIdentifier)
            return FKError::duplicate(localized("Another account already has that name. Account names "
                                                "must differ in more than the case of their letters."));
    return std::nullopt;
}

void FKDAccount::saveAndUpdateCategory() {
    // The name is validated only when the category has to be made or renamed. An account whose
    // category is already in step can thus be saved even if its name would not pass the rules.
    auto category = this->category();
    bool naming = !category || category->name() != categoryName();
    // This comes before the category is touched, so a refused name leaves category and file as
    // they were.
    if (auto error = naming ? validateName(name()) : std::nullopt)
        throw InternalInconsistencyException(error->description);
    if (category)
        category->setName(categoryName());
    else
        createCategory();
    save();
}

void FKDAccount::saveNewAccounts(const std::vector<Pointer>& made) {
    FKDCategory::Names categories;
    // Holds the lowercased names of the present accounts and takes in each new one as the loop
    // reaches it, so new accounts clash among themselves too: of "Cash" and "cash" the second
    // raises. The accounts before it have been saved by then, unless the caller wraps the call in
    // a transaction.
    std::unordered_set<std::string> taken;
    for (const auto& account : accounts())
        taken.insert(Utf8Text::asciiLowercased(account->name()));
    for (const auto& account : made) {
        if (!isValidAccountName(account->name()) ||
            !taken.insert(Utf8Text::asciiLowercased(account->name())).second)
            throw InternalInconsistencyException(
                validateNewName(account->name()).value_or(FKError{}).description);
        account->setCategory(FKDCategory::findOrCreateByName(account->categoryName(), categories));
        account->save();
    }
}

// Balances

std::optional<FKMoney> FKDAccount::balanceAsMoney() const {
    auto balances = FKAccountBalances::shared();
    return balances ? balances->balanceForAccount(*this) : std::nullopt;
}

std::optional<FKMoney> FKDAccount::clearedBalanceAsMoney() const {
    auto balances = FKAccountBalances::shared();
    return balances ? balances->clearedBalanceForAccount(*this) : std::nullopt;
}

double FKDAccount::balance() const {
    auto money = balanceAsMoney();
    // A caller cannot tell this 0 from a real zero balance; balanceAsMoney keeps the two apart.
    return money ? money->doubleValue() : 0.0;
}

double FKDAccount::clearedBalance() const {
    auto money = clearedBalanceAsMoney();
    return money ? money->doubleValue() : 0.0;
}

std::string FKDAccount::balanceAsMoneyString() const {
    auto money = balanceAsMoney();
    return money ? money->stringValue() : std::string();
}

void FKDAccount::setEndingBalance(int which, double newBalance) {
    // The end balance is moved by shifting the beginning by the same difference: with a beginning
    // of 100 and a balance of 130, a wanted 150 gives 100 + 150 - 130 = 120. A register must be
    // open, since balance() is 0 without one.
    if (which == 0) setBeginningBalance(beginningBalance() + newBalance - balance());
    if (which == 1) setBeginningBalance(beginningBalance() + newBalance - clearedBalance());
    save();
}

// Transaction lists

template <class Predicate> FKDAccount::TransactionList FKDAccount::registerTransactions(Predicate predicate) {
    TransactionList result;
    for (const auto& transaction : transactions())
        if (transaction->kind() == FKDTransaction::kKindRegister && predicate(*transaction))
            result.push_back(transaction);
    return result;
}

void FKDAccount::loadOwnTransactions() {
    loadChildrenOf({std::static_pointer_cast<FKDRecord>(shared_from_this())});
}

void FKDAccount::loadAllTransactionSplits() {
    loadUnreadChildren(FKDTransaction::entityDescription());
}

FKDAccount::TransactionList FKDAccount::transactionsInDateRange(const PVDateRange& range) {
    return registerTransactions([&](const FKDTransaction& t) { return t.isInDateRange(range); });
}

FKDAccount::TransactionList FKDAccount::transactionsWithStatus(int status) {
    return registerTransactions([status](const FKDTransaction& t) { return t.status() == status; });
}

FKDAccount::TransactionList FKDAccount::clearedTransactions() {
    return transactionsWithStatus(FKDTransaction::kStatusCleared);
}

FKDAccount::TransactionList FKDAccount::reconciledTransactions() {
    return transactionsWithStatus(FKDTransaction::kStatusReconciled);
}

FKDAccount::TransactionList FKDAccount::unreconciledTransactions() {
    // Void transactions are left out by their own test, as not being reconciled would otherwise
    // let them in.
    return registerTransactions([](const FKDTransaction& t) { return !t.isReconciled() && !t.isVoid(); });
}

// Making transactions

FKDAccount::TransactionPointer FKDAccount::createTransaction() {
    // A transaction refers to its account, so the account has to be saved first.
    assertThat(!newRecord(), "can't create a record for a new account");
    return FKDTransaction::createTransaction(self());
}

FKDAccount::TransactionPointer FKDAccount::createTransaction(const Value::Dictionary& values) {
    return FKDTransaction::createTransaction(self(), values);
}

FKDAccount::TransactionPointer FKDAccount::createScheduledTransaction() {
    auto transaction = createTransaction();
    // From here on registerTransactions passes over it, so it appears in none of the lists by date
    // or status.
    transaction->setKind(FKDTransaction::kKindScheduled);
    return transaction;
}

FKDAccount::TransactionPointer FKDAccount::transferTo(const Pointer& target, Date date, double amount,
                                                      const std::string& payee, int status) {
    // Written as a negation so that NaN is refused along with 0 and negative amounts; nothing has
    // been created at this point.
    if (!(amount > 0.0)) return nullptr;
    auto transaction = createTransaction();
    transaction->setType(FKDTransactionType::withdrawal());
    transaction->setAmount(amount);
    transaction->setPayeeName(payee);
    transaction->setDate(date);
    transaction->setStatus(status);
    // The target as given: its category's name may name another account of the same name too.
    transaction->setCategoryAndAdjustTransfer(target->category(), target);
    transaction->save();
    return transaction;
}

FKDAccount::TransactionPointer FKDAccount::createAdjustment(double difference) {
    auto transaction = createTransaction();
    transaction->setPayeeName(localized("Reconcile Adjustment"));
    transaction->setDate(Date::now());
    // The type carries the sign and the amount does not: a difference of 12.50 becomes a
    // withdrawal of 12.50, and -12.50 a deposit of 12.50.
    transaction->setAmount(std::abs(difference));
    transaction->setType(difference > 0.0 ? FKDTransactionType::withdrawal() : FKDTransactionType::deposit());
    transaction->setStatus(FKDTransaction::kStatusReconciled);
    transaction->save();
    return transaction;
}

// Purging and reconciling

void FKDAccount::purgeTransactions(const TransactionList& transactions) {
    // The deleted state is tested at each turn, so a transaction that an earlier purge in this
    // loop deleted is skipped.
    for (const auto& transaction : transactions)
        if (!transaction->deleted() && !transaction->newRecord()) transaction->purge();
}

void FKDAccount::purgeBefore(Date date) {
    // lowest() is the most negative double, which leaves the range open towards the past; min()
    // would be the smallest positive one.
    purgeTransactions(
        transactionsInDateRange(PVDateRange(Date(std::numeric_limits<double>::lowest()), date)));
}

Date FKDAccount::calculateNextClosingDate() const {
    auto last = lastStatementClosingDate();
    if (!last) return Date::now();
    DateComponents next = LocalCalendar::components(*last);
    // Serves only to find the length of the next month; its day is 1 because a day such as 31 may
    // not exist there. A last closing on 31 January gives 1 February, 28 days in a common year,
    // and so 28 February. After December the month is 13, which LocalCalendar::date has to carry
    // into the next year.
    DateComponents monthStart = next;
    monthStart.month += 1;
    monthStart.day = 1;
    next.month += 1;
    next.day = std::min(next.day, DaysInMonthForDate(LocalCalendar::date(monthStart)));
    return LocalCalendar::date(next);
}

FKStatementDetails FKDAccount::statementDetails() const {
    // A statement under way goes before the last finished one, and that before the account's
    // beginning balance.
    if (auto current = currentStatementDate())
        return {currentBeginningBalance(), currentEndingBalance(), *current, FKStatementDetails::kUnderWay};
    // The next statement begins where the last one ended; its own ending balance is not known yet
    // and stands at 0.
    if (lastStatementClosingDate())
        return {lastEndingBalance(), 0.0, calculateNextClosingDate(), FKStatementDetails::kLastStatement};
    return {beginningBalance(), 0.0, calculateNextClosingDate(), FKStatementDetails::kNone};
}

void FKDAccount::finishReconcile(std::optional<double> adjustment) {
    // A rollback restores the file but not the records in memory, which is why they are read again
    // afterwards.
    ZuTransaction::runWhole(
        [&] {
            if (adjustment) createAdjustment(*adjustment);
            // The predicate accepts everything, so only the kind test of registerTransactions
            // selects.
            for (const auto& transaction : registerTransactions([](const FKDTransaction&) { return true; }))
                transaction->clearPendingReconcile();
            // The current figures must be copied before they are reset below, or 0 and no date
            // would be kept. An ending balance of 250 becomes the last one, and statementDetails
            // then offers 250 as the next beginning.
            setLastEndingBalance(currentEndingBalance());
            setLastStatementClosingDate(currentStatementDate());
            setCurrentBeginningBalance(0.0);
            setCurrentEndingBalance(0.0);
            setCurrentStatementDate(std::nullopt);
            save();
        },
        rereadAccountsAndTransactions);
}

// Institute and deletion

std::shared_ptr<FKDFinancialInstitute> FKDAccount::financialInstitute() const {
    return FKDFinancialInstitute::findFirstByIUid(fiUid());
}

void FKDAccount::deleteAccount() {
    transactions(); // loaded, so that the delete cascade reaches every one of them
    ZuTransaction::runWhole(
        [&] {
            if (auto category = this->category()) {
                // Goes through the transactions of every account, since those of other accounts
                // can carry this category too, as transferTo shows.
                for (const auto& transaction : FKDTransaction::transactions())
                    transaction->forgetCategory(category);
                if (!category->deleted()) category->deleteRecord();
            }
            // Schedules are recognised by their transaction's account, so they must go before
            // deleteRecord below, whose cascade takes the transactions away.
            for (const auto& schedule : FKDScheduledTransaction::scheduledTransactions()) {
                auto transaction = schedule->transaction();
                if (!transaction || transaction->account().get() != this) continue;
                schedule->deleteRecord();
                schedule->save();
            }
            deleteRecord();
        },
        [] {
            // The deletion also changes categories and schedules, so a rollback calls for reading
            // those again as well.
            rereadAccountsAndTransactions();
            FKDCategory::categories();
            FKDScheduledTransaction::scheduledTransactions();
        });
}
