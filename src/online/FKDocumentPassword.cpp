/*
 * Changes, checks and matches the password of a database on top of FKPasswordCrib. A change and
 * the re-encryption of the stored logins share one transaction, so that crib and logins follow the
 * same password.
 */
#include "FKDocumentPassword.h"

#include "FKDAccount.h"
#include "FKDSetting.h"
#include "FKLoginReencryption.h"
#include "ZuTransaction.h"

namespace {
// After a rollback the records in memory still hold what the transaction wrote: read them again.
void rereadAccountsAndCrib() {
    FKDAccount::accounts();
    FKDSetting::valueForName(kPasswordCribName);
}
} // namespace

FKDocumentPassword::Changed FKDocumentPassword::change(const Context& current, const std::string& oldPassword,
                                                       const std::string& newPassword,
                                                       const std::string& confirmation) {
    Changed changed{FKPasswordCrib::Change::Done, nullptr};
    try {
        ZuTransaction transaction;
        changed.change =
            FKPasswordCrib::changePassword(oldPassword, newPassword, confirmation, &changed.context);
        // Logins are touched only after a change that succeeded; changed.context is the key they
        // move to.
        if (changed.change == FKPasswordCrib::Change::Done)
            FKLoginReencryption::reencrypt(current.get(), changed.context.get());
        transaction.commit();
    } catch (...) {
        // Leaving the try block has destroyed the transaction, so this reads the rolled-back rows.
        rereadAccountsAndCrib();
        throw;
    }
    return changed;
}

FKDocumentPassword::Checked FKDocumentPassword::check(const std::string& password) {
    Context context;
    bool right = FKPasswordCrib::checkPassword(password, &context);
    return {right, right ? context : nullptr};
}

std::optional<FKDocumentPassword::Context> FKDocumentPassword::openingContext(const Context& candidate) {
    std::optional<FKPasswordCrib::Data> crib = FKPasswordCrib::passwordCrib();
    // A null context inside the optional means "open without a password"; nullopt below means "do
    // not open".
    if (!crib) return Context();
    if (candidate && FKPasswordCrib::cribForContext(*candidate) == *crib) return candidate;
    return std::nullopt;
}
