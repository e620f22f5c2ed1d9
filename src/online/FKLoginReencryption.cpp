/*
 * Passes each account's login from the old password context to the new one, saving account by
 * account and skipping those that yield no login.
 */
#include "FKLoginReencryption.h"

#include "FKAccountLogin.h"
#include "FKDAccount.h"

void FKLoginReencryption::reencrypt(const FKBlowfishContext* from, const FKBlowfishContext* to) {
    for (const FKDAccount::Pointer& account : FKDAccount::accounts()) {
        std::optional<FKOnlineLogin> stored = login(*account, from);
        if (!stored) continue;
        setLogin(*account, *stored, to);
        account->save();
    }
}
