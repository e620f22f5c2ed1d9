#pragma once

#include "FKOnlineLogin.h"

#include <optional>

class FKBlowfishContext;
class FKDAccount;

// The account's stored online login, in its online_login column. A nil context stores the record
// unencrypted, without the password.
void setLogin(FKDAccount& account, const FKOnlineLogin& login, const FKBlowfishContext* context);
// Removes the account's stored login.
void clearLogin(FKDAccount& account);
// None when the account holds no login, or bytes that cannot be one.
std::optional<FKOnlineLogin> login(const FKDAccount& account, const FKBlowfishContext* context);
