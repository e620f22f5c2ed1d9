#pragma once

#include "CAccounts.h"
#include "CCategoryList.h"
#include "CClassList.h"
#include "CModelAccount.h"
#include "CTransferMatcher.h"
#include "FKDTransaction.h"
#include "FKDTransactionType.h"
#include "FKImportTally.h"
#include "TextKeyedMap.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The account list of the data model on the default database, for one import or export. It owns the
// account wrappers it hands out.
class CModelAccounts : public CAccounts {
public:
    // A wrapper of `account`, owned by the list.
    CModelAccount* Wrap(const FKDAccount::Pointer& account);

    CAccount* GetAccountByName(const std::string& name) override;
    bool FindOrCreateTransferAccount(const std::string& name) override;
    void ImportTransaction(CAccount& account, const TRImport& record) override;
    CUID GetOrCreateCategoryID(std::string_view fullName) override {
        return _categories.GetOrCreateCategoryID(fullName);
    }
    CUID GetOrCreateClassID(std::string_view name) override { return _classes.GetOrCreateClassID(name); }
    std::string GetCategoryFullName(const CUID& uid) override { return _categories.GetCategoryFullName(uid); }
    std::string GetClassName(const CUID& uid) override { return _classes.GetClassName(uid); }

    // A new, unsaved transaction of the account from the record.
    FKDTransaction::Pointer AsFKDTransaction(const FKDAccount::Pointer& account, const TRImport& record);

    // What the import brought so far; the payee counts are the caller's, once the payees are made.
    const FKImportTally& Tally() const { return _tally; }
    // The last transaction imported of each payee name the import met, by name in ASCII lower case.
    std::map<std::string, FKDTransaction::Pointer> PayeeTransactions() const;

private:
    void Count(const FKDAccount& account, const TRImport& record, const FKDTransaction::Pointer& transaction);
    // The type of a well-known UID; Deposit for any other, or for one the database lacks.
    FKDTransactionType::Pointer TypeFor(const CUID& uid);
    void ImportSplits(const FKDTransaction::Pointer& transaction, const TRImport& record);
    // The accounts that the record's category and splits transfer to.
    static std::vector<std::string> TransferAccountNames(const TRImport& record);
    static void TakeSecondSide(FKDTransaction& partner, const TRImport& record);
    // The partner of the other side of the split at `index`, matched, when the import holds it.
    FKDTransaction::Pointer SplitPartner(const FKDTransaction& transaction, const TRImport& record,
                                         size_t index);
    static void LinkSplit(const FKDTransaction::Pointer& transaction, int index,
                          const FKDCategory::Pointer& category, FKDTransaction& partner);
    // The account a transfer category names; looked up once per import.
    FKDAccount::Pointer TransferTargetFor(const FKDCategory::Pointer& category);
    // Each conversion of a local date reads the time zone anew, and a file holds few distinct days.
    Date DateFor(uint32_t palmDate);

    // The last date converted of each day of a cycle of some 45 years, which a file's dates rarely
    // span: one look into an array in place of a hash node for every record.
    struct DateSlot {
        uint32_t palmDate = 0;
        Date date;
        bool filled = false;
    };
    static constexpr size_t kDateSlots = 16384;

    CCategoryList _categories;
    CTransferMatcher _transfers;
    CClassList _classes;
    std::map<CUID, FKDTransactionType::Pointer> _types;
    std::vector<DateSlot> _dates; // made on the first date: most account lists convert none
    std::map<FKDCategory::Pointer, FKDAccount::Pointer> _transferTargets;
    std::set<std::string> _transferAccounts; // names known to exist
    std::vector<std::unique_ptr<CModelAccount>> _accounts;
    FKImportTally _tally;
    // Hashed, as a file names few payees, each many times. Not shared: the identity map holds every
    // transaction the import made, and a share passed on for each record would cost two atomic counts
    // and a look at the record it replaces.
    TextKeyedMap<FKDTransaction*> _payees;
};
