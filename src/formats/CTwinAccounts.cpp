/*
 * Compares an import with what one account already holds: the constructor builds a key for each
 * dated register transaction, and ImportTransaction looks every record up among them, counting
 * hits and throwing at the first miss.
 */
#include "CTwinAccounts.h"

#include "CImporterExporter.h"
#include "FKDNameComparison.h"
#include "FKDTransaction.h"
#include "LegacyTime.h"
#include "Utf8Text.h"

#include <cmath>

namespace {
constexpr int64_t kSecondsPerDay = 86400;
}

CTwinAccounts::CTwinAccounts(const FKDAccount::Pointer& account) : _active(account->name()) {
    account->loadOwnTransactions();
    for (const auto& transaction : account->transactions()) {
        std::optional<Date> date = transaction->date();
        if (transaction->kind() != FKDTransaction::kKindRegister || !date) continue;
        // Rounding matters because 0.29 * 100 falls just below 29 in floating point. The key must
        // be built as in ImportTransaction, where division likewise drops the time of day.
        _held.emplace(LegacyTime::localSecondsSince1904(*date) / kSecondsPerDay,
                      std::llround(transaction->realAmount() * 100),
                      Utf8Text::asciiLowercased(transaction->payeeName()));
    }
}

CAccount* CTwinAccounts::GetAccountByName(const std::string& name) {
    return FKDSameName(FKDAccount::sanitizeAccountName(name), _active.Name()) ? &_active : nullptr;
}

void CTwinAccounts::ImportTransaction(CAccount& /*account*/, const TRImport& record) {
    Key key{record.date / kSecondsPerDay, CImporterExporter::GetRealValue(record.type, record.amount),
            Utf8Text::asciiLowercased(record.payee)};
    if (!_held.contains(key)) throw NewRecord{};
    ++_twins;
}
