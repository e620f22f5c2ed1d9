#pragma once

class FKBlowfishContext;

// Stores the accounts' online logins again when the database password changes.
class FKLoginReencryption {
public:
    // Every account's stored login, read under `from`, is stored under `to` and the account saved; no
    // `to` stores it unencrypted, without its password. Accounts without a readable login stay as they
    // are. Opens no database transaction: the caller's groups the saves.
    static void reencrypt(const FKBlowfishContext* from, const FKBlowfishContext* to);
};
