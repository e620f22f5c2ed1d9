/*
 * Reading brings each account's list level with its records, place by place, then reuses or
 * rebuilds the ledger, which writes partner flags and split places back into the rows. Between
 * reads the observers only leave marks: a changed record's address, a dropped ledger, or the flag
 * to forget everything. The next read acts on those marks, so rows already handed out are not
 * altered by a notification.
 */
#include "FKReportCache.h"

#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDClass.h"
#include "FKDSplit.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKReportLedger.h"
#include "PVDateRange.h"
#include "ZuSqlite.h"

#include <algorithm>

namespace {
// Past this many changed records reading everything again costs less than looking each one up.
constexpr size_t kMostChanged = 4096;
} // namespace

static_assert(sizeof(FKReportCache::Row) <= 32, "a row per transaction: keep it small");

bool FKReportCache::Row::counts(const PVDateRange& range) const {
    // An undated row carries a default date, so `dated` is tested before the range sees it.
    return counted && dated && range.isInRange(date);
}

FKReportCache::Row FKReportCache::rowOf(const FKDTransaction& t) {
    std::optional<Date> date = t.date();
    bool debit = t.isDebitType(); // looked up once for the sign and the flag
    // A debit of 40.00 is stored as -40.00, so sums need no look at the type. The ledger's fields
    // keep their defaults here; resolve or readAgain fills them in.
    return {.date = date.value_or(Date()),
            .amount = debit ? -t.amount() : t.amount(),
            .category = _categories.numberOf(t.category()),
            .transactionClass = _classes.numberOf(t.transactionClass()),
            .dated = date.has_value(),
            .counted = t.kind() == FKDTransaction::kKindRegister && !t.isVoid(),
            .debit = debit,
            .unsaved = t.newRecord()};
}

FKReportCache::Link FKReportCache::linkOf(const FKDTransaction& t) {
    return {t.identifier(), FKReportLedger::uidKey(t.uidBytes()),
            FKReportLedger::uidKey(t.transferUidBytes())};
}

FKReportCache::Transactions& FKReportCache::writable(Cached& cached) {
    // A count above one means a reading still shares the list. The copy leaves that reader's
    // elements where they are, and later calls write to the copy without copying again.
    if (cached.transactions.use_count() > 1)
        cached.transactions = std::make_shared<Transactions>(*cached.transactions);
    return *cached.transactions;
}

FKReportCache::AccountRows FKReportCache::rowsOf(FKDAccount& account) {
    followDefaultDatabase();
    if (_forgetAll) {
        _accounts.clear();
        // The rows hold numbers given out by these two indexes, so the indexes may only be cleared
        // together with the rows.
        _categories.clear();
        _classes.clear();
        _changed.clear();
        _ledger.reset();
        _forgetAll = false;
    }
    Cached& cached = _accounts[account.identifier()];
    // Another account object under the same identifier starts from an empty entry. An account that
    // is gone locks to null, so a reused address is not mistaken for it.
    if (cached.account.lock().get() != &account) {
        cached = Cached();
        cached.account = std::static_pointer_cast<FKDAccount>(account.shared_from_this());
    }
    const auto& records = account.transactionRecords();
    if (cached.rows.empty()) {
        // Read whole, with the records fetched ahead.
        if (!records.empty()) _ledger.reset();
        Transactions& transactions = writable(cached);
        transactions.clear();
        transactions.reserve(records.size());
        cached.rows.reserve(records.size());
        cached.links.reserve(records.size());
        FKDRecord::forEach(records, [&](const std::shared_ptr<FKDRecord>& record) {
            _changed.erase(record.get());
            transactions.push_back(std::static_pointer_cast<FKDTransaction>(record));
            cached.rows.push_back(rowOf(*transactions.back()));
            cached.links.push_back(linkOf(*transactions.back()));
            cached.anyUnsaved = cached.anyUnsaved || cached.rows.back().unsaved;
        });
        return {&cached.rows, cached.transactions};
    }
    if (cached.rows.size() != records.size()) {
        // A transaction dropped from the end would go unnoticed by the loop below, so the ledger
        // goes here. When a list grows from 3 to 5, places 3 and 4 hold null, which matches no
        // record, and the loop reads them.
        _ledger.reset();
        writable(cached).resize(records.size());
        cached.rows.resize(records.size(), Row{});
        cached.links.resize(records.size(), Link{});
    }
    bool anyUnsaved = false;
    for (size_t i = 0; i < records.size(); ++i) {
        // Notifications name a record by its FKDRecord address.
        const FKDRecord* record = records[i].get();
        // A record inserted at the front shifts the later ones, so each of those places fails the
        // first test and is read again.
        bool current = static_cast<const FKDRecord*>((*cached.transactions)[i].get()) == record &&
                       !(cached.anyUnsaved && cached.rows[i].unsaved) &&
                       (_changed.empty() || !_changed.count(record));
        if (current) continue;
        _changed.erase(record);
        auto transaction = std::static_pointer_cast<FKDTransaction>(records[i]);
        readAgain(cached, i, *transaction);
        // Unsaved rows are read again on every pass while the flag is set, so looking only at the
        // rows read here still finds every unsaved one.
        anyUnsaved = anyUnsaved || cached.rows[i].unsaved;
        writable(cached)[i] = std::move(transaction);
    }
    cached.anyUnsaved = anyUnsaved;
    return {&cached.rows, cached.transactions};
}

void FKReportCache::readAgain(Cached& cached, size_t place, const FKDTransaction& transaction) {
    Row row = rowOf(transaction);
    Link link = linkOf(transaction);
    Row& old = cached.rows[place];
    // With the same link the ledger still describes this transaction, so its answers carry over to
    // the new row. Otherwise the next ledger call resolves all the rows afresh.
    if (link == cached.links[place]) {
        row.partnered = old.partnered;
        row.splitPlace = old.splitPlace;
    } else {
        _ledger.reset();
        cached.links[place] = link;
    }
    old = std::move(row);
}

FKReportCache::Reading FKReportCache::read(const Accounts& accounts, const Accounts& covered) {
    std::vector<AccountRows> all;
    all.reserve(accounts.size());
    for (const auto& account : accounts)
        all.push_back(rowsOf(*account));
    Reading reading;
    for (const auto& account : covered) {
        auto found = std::find(accounts.begin(), accounts.end(), account);
        // An account that is in both lists reuses the rows read above; one that is only covered is
        // read here.
        reading.covered.push_back(found == accounts.end() ? rowsOf(*account) : all[found - accounts.begin()]);
    }
    // This comes last: reading rows may drop the ledger, and resolving needs the links of all the
    // accounts to be current.
    reading.ledger = ledger(accounts);
    return reading;
}

// Built from the links of the accounts' transactions, as `read` has just brought them up to date.
std::shared_ptr<const FKReportLedger> FKReportCache::ledger(const Accounts& accounts) {
    if (_ledger) return _ledger;
    auto ledger = std::make_shared<FKReportLedger>();
    for (const auto& account : accounts)
        for (const Link& link : _accounts[account->identifier()].links)
            ledger->addPartnerCandidate(link.identifier, link.uid, link.transferUid != 0);
    resolve(*ledger);
    ledger->forgetPlacesByNumber();
    _ledger = ledger;
    return ledger;
}

void FKReportCache::resolve(const FKReportLedger& ledger) {
    // This goes over all the cached accounts, not just those that fed the ledger, because covered
    // rows from elsewhere need their partners and splits too.
    for (auto& [identifier, cached] : _accounts)
        for (size_t i = 0; i < cached.rows.size(); ++i) {
            Row& row = cached.rows[i];
            row.partnered = ledger.hasTransferTransaction(cached.links[i].transferUid);
            row.splitPlace = row.unsaved ? 0 : ledger.splitPlaceOf(cached.links[i].identifier);
        }
}

void FKReportCache::followDefaultDatabase() {
    auto database = ZuSqlite::defaultDatabase();
    if (database == _database.lock()) return;
    // The old observers go first, so that changing databases does not leave two sets reporting
    // each change.
    _observers.clear();
    _database = database;
    _forgetAll = true;
    if (database) observe();
}

void FKReportCache::observe() {
    // A notification about the class as a whole names no single record, so everything is read
    // again. The callbacks capture `this`, which therefore has to stay at its address.
    auto recordChanged = [this](const Notification& n) {
        if (n.object == FKDTransaction::classObject() || n.name == ZuResetNotification)
            forgetAll();
        else
            changed(n.object);
    };
    _observers.push_back(FKDTransaction::notificationCenter().addObserver("", nullptr, recordChanged));
    _observers.push_back(FKDTransaction::propertyCenter().addObserver(
        "", nullptr, [this](const Notification& n) { changed(n.object); }));
    // Splits affect the rows only through the ledger's places, so dropping the ledger is enough
    // and no transaction is read again.
    auto splitChanged = [this](const Notification&) { _ledger.reset(); };
    _observers.push_back(FKDSplit::notificationCenter().addObserver("", nullptr, splitChanged));
    _observers.push_back(FKDSplit::propertyCenter().addObserver("", nullptr, splitChanged));
    // A type's debit flag signs the amounts of its transactions.
    _observers.push_back(FKDTransactionType::propertyCenter().addObserver(
        "", nullptr, [this](const Notification&) { forgetAll(); }));
}

void FKReportCache::changed(const void* record) {
    // Once everything is to be read again, single records need no noting, and the set stops
    // growing until rowsOf clears it. The addresses are only compared, not followed.
    if (_forgetAll) return;
    _changed.insert(record);
    if (_changed.size() > kMostChanged) forgetAll();
}

void FKReportCache::forgetAll() {
    // Only the flag is set; the lists stay until rowsOf clears them, so row pointers from the last
    // reading survive a notification.
    _forgetAll = true;
}
