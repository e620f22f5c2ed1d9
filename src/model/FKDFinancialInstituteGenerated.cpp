#include "FKDFinancialInstituteGenerated.h"

#include "FKDFinancialInstitute.h"
#include "FKDNameComparison.h"
#include "UserDefaults.h"

using namespace FKDColumns;

namespace {
// The key keeps its historical spelling: stored defaults use it.
constexpr const char* kFinaceSupportKey = "FinaceSupport";
} // namespace
using T = FKDColumnType;

const FKDEntityDescription& FKDFinancialInstituteGenerated::entityDescription() {
    static const FKDEntityDescription entity(kEntityName, "financial_institutes", "financialInstitutes",
                                             {
                                                 column("identifier", T::Identifier),
                                                 column("i_uid", T::Integer, true),
                                                 column("name", T::Text, true),
                                                 column("last_update", T::Date),
                                                 column("last_profile_update", T::Date),
                                                 column("info_version", T::Integer),
                                                 column("url", T::Text),
                                                 column("org", T::Text),
                                                 column("fid", T::Text),
                                                 column("app_id", T::Text),
                                                 column("app_ver", T::Text),
                                                 column("profile", T::Text),
                                                 column("deleted", T::Flag),
                                                 column("modified", T::Flag),
                                             },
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

void FKDFinancialInstituteGenerated::setRequiresClientUID(bool required) {
    if (required == requiresClientUID()) return;
    auto& defaults = UserDefaults::standardUserDefaults();
    Value support = defaults.objectForKey(kFinaceSupportKey);
    Value::Dictionary entries = support.dictionary() ? *support.dictionary() : Value::Dictionary{};
    entries[fid()] = required;
    defaults.setObject(Value(std::move(entries)), kFinaceSupportKey);
}
