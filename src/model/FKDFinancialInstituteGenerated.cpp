/*
 * Connects the institution columns to the financial_institutes table and keeps one flag per
 * institution outside it. The description is built from the column list on first use and then
 * shared by later callers. The flag lives in a user-default dictionary keyed by fid, so emptying
 * the table leaves it in place.
 */
#include "FKDFinancialInstituteGenerated.h"

#include "FKDFinancialInstitute.h"
#include "FKDNameComparison.h"
#include "UserDefaults.h"

namespace {
// The key keeps its historical spelling: stored defaults use it.
constexpr const char* kFinaceSupportKey = "FinaceSupport";
} // namespace

const FKDEntityDescription& FKDFinancialInstituteGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "financial_institutes", "financialInstitutes",
                                             {FKD_FINANCIAL_INSTITUTE_COLUMNS(FKD_COLUMN_DESCRIPTION)},
                                             &make);
    return entity;
}

void FKDFinancialInstituteGenerated::deleteAllRecords() {
    run(requireDefaultDatabase(), "DELETE FROM financial_institutes");
    existingObjects().clear();
}

int FKDFinancialInstituteGenerated::compareByName(const FKDFinancialInstituteGenerated& other) const {
    return FKDCompareNames(name(), other.name());
}

bool FKDFinancialInstituteGenerated::requiresClientUID() const {
    return UserDefaults::standardUserDefaults().objectForKey(kFinaceSupportKey)[fid()].boolValue();
}

// The stored dictionary is copied, changed in one entry and written back whole, which keeps the
// other institutions' flags. A stored value that is no dictionary is replaced by a new one.
void FKDFinancialInstituteGenerated::setRequiresClientUID(bool required) {
    if (required == requiresClientUID()) return;
    auto& defaults = UserDefaults::standardUserDefaults();
    Value support = defaults.objectForKey(kFinaceSupportKey);
    Value::Dictionary entries = support.dictionary() ? *support.dictionary() : Value::Dictionary{};
    entries[fid()] = required;
    defaults.setObject(Value(std::move(entries)), kFinaceSupportKey);
}
