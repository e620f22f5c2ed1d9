#pragma once

#include "CUID.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKDocumentDatabase.h"
#include "ScratchFolder.h"

#include <memory>
#include <string>

// A new user database with its default records (accounts Checking, Savings, Credit Card and Cash) as
// the default database, in a scratch folder that also takes the test's files.
struct ModelDocument {
    ScratchFolder folder;
    FKDocumentDatabase document{folder.file("user.fkdatabase")};

    static FKDAccount::Pointer account(const std::string& name) { return FKDAccount::findFirstByName(name); }
    static FKDTransactionType::Pointer type(const CUID& uid) {
        return FKDTransactionType::findFirstByUid(UID_ToData(uid));
    }
    static CUID uidOf(const Value::Data& data) {
        CUID uid{};
        UID_CopyFromData(uid, data);
        return uid;
    }
    // A saved transaction of the account.
    static FKDTransaction::Pointer transaction(const std::string& accountName, Date date, const CUID& type,
                                               double amount) {
        auto transaction = account(accountName)->createTransaction();
        transaction->setDate(date);
        transaction->setType(ModelDocument::type(type));
        transaction->setAmount(amount);
        transaction->save();
        return transaction;
    }
};
