/*
 * Loads the default classes and looks classes up by name, making those not found.
 */
#include "FKDClass.h"

#include "CUID.h"
#include "FKBundle.h"
#include "FKDNameComparison.h"

void FKDClass::loadDefaults() {
    load(FKBundle::requirePath("classes", "plist", "Can't find path to default classes"));
}

FKDClass::Pointer FKDClass::findOrCreateByName(const std::string& name) {
    if (name.empty()) return nullptr;
    // The look-up ignores ASCII case: with "Travel" stored, "TRAVEL" finds it instead of making a
    // second class.
    if (auto found = findFirstByName(name)) return found;
    return create({{"name", name}});
}

void FKDClass::postCreate(const Value::Dictionary& /*initialValues*/) {
    // Reads the well-known number, so the initial values must be in place by now; the cast keeps
    // its low 16 bits.
    setUid(UID_ForWellKnownNumber(static_cast<uint16_t>(wellKnownUid())));
}

int FKDClass::compareByName(const FKDClass& other) const {
    return FKDCompareNames(name(), other.name());
}

bool FKDClass::containsText(const std::string& text) const {
    return FKDContainsText(name(), text);
}
