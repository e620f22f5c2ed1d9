#pragma once

#include "CAccount.h"
#include "CUID.h"
#include "TRImport.h"

#include <string>
#include <string_view>

// The data model as the importers and exporters reach it: accounts, categories and classes. Names
// are UTF-8. It owns the CAccount objects that it hands out. Exceptions of the model pass through
// the engine unchanged.
class CAccounts {
public:
    virtual ~CAccounts() = default;

    // The account of that name (sanitised as account names are), or null.
    virtual CAccount* GetAccountByName(const std::string& name) = 0;
    // Whether the transfer account `name` exists, or was created and saved with its account category
    // because `name` is a valid account name.
    virtual bool FindOrCreateTransferAccount(const std::string& name) = 0;
    // Makes and saves a transaction of `account` from `record`. A record with splits carries
    // kSplitCategoryUID, which stands for no category of the user's; its splits must stay.
    virtual void ImportTransaction(CAccount& account, const TRImport& record) = 0;

    // The UID of the category of that full name ("Food:Groceries" is Groceries under Food), created
    // and saved when missing; nil for an empty name.
    virtual CUID GetOrCreateCategoryID(std::string_view fullName) = 0;
    // The same for a class by its name.
    virtual CUID GetOrCreateClassID(std::string_view name) = 0;
    // The category's full name, empty when there is none with that UID.
    virtual std::string GetCategoryFullName(const CUID& uid) = 0;
    virtual std::string GetClassName(const CUID& uid) = 0;
};
