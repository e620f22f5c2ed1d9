/*
 * Moves a login record in and out of an account's stored bytes, passing the caller's context
 * through; clearing stores empty bytes.
 */
#include "FKAccountLogin.h"

#include "FKDAccount.h"

void setLogin(FKDAccount& account, const FKOnlineLogin& login, const FKBlowfishContext* context) {
    account.setOnlineLogin(login.encodeToData(context));
}

void clearLogin(FKDAccount& account) {
    account.setOnlineLogin({});
}

std::optional<FKOnlineLogin> login(const FKDAccount& account, const FKBlowfishContext* context) {
    return FKOnlineLogin::fromData(account.onlineLogin(), context);
}
