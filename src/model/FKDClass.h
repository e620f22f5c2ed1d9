#pragma once

#include "FKDClassGenerated.h"

#include <string>

// The rules of classes: a flat second classification of transactions.
class FKDClass : public FKDClassGenerated {
public:
    using FKDClassGenerated::FKDClassGenerated;

    // The default classes of a new database, from the bundle's "classes.plist".
    static void loadDefaults();
    // The first undeleted class of that name, else a new unsaved one; nullptr for an empty name.
    static Pointer findOrCreateByName(const std::string& name);

    void postCreate(const Value::Dictionary& initialValues) override;

    int compareByName(const FKDClass& other) const;
    bool containsText(const std::string& text) const;
    std::string fullName() const { return name(); }
    bool hasChildren() const { return false; }
};
