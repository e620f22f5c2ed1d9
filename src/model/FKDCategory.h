#pragma once

#include "FKDCategoryGenerated.h"
#include "FKError.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

class FKDAccount;

// The rules of categories: a two-level tree of income and expense categories, plus the account
// categories ("[name]") through which transfers work.
class FKDCategory : public FKDCategoryGenerated {
public:
    using FKDCategoryGenerated::FKDCategoryGenerated;

    static constexpr const char* kSeparator = ":";
    static constexpr int kMaxNameLength = 32;

    // The default categories of a new database, from the bundle's "categories.plist".
    static void loadDefaults();
    // Hangs every category under the category whose well-known number its parent_uid names.
    static void linkWellKnownCategories();
    // The undeleted categories by name, for a run of look-ups (an import): the table is read once,
    // not once per look-up. The finders that take it add what they make; a category made meanwhile
    // by other means must be added.
    class Names {
    public:
        Names();
        void add(const Pointer& category);
        // The first category of that full name, case counting.
        Pointer withFullName(const std::string& fullName) const;
        // The first of that name, blind to ASCII case as the name finders are.
        Pointer withName(const std::string& name) const;
        Pointer childNamed(const FKDCategory& parent, const std::string& name) const;

    private:
        std::unordered_map<std::string, Pointer> _byFullName;
        std::unordered_map<std::string, Pointer> _byName;                        // ASCII lower case
        std::map<std::pair<const FKDCategory*, std::string>, Pointer> _children; // ASCII lower case
    };

    // The first undeleted category of that name, else a new saved one; nullptr for an empty name.
    static Pointer findOrCreateByName(const std::string& name);
    static Pointer findOrCreateByName(const std::string& name, Names& names);
    // "Parent:Child" finds the child among the parent's children, or makes it there.
    static Pointer findOrCreateByFullName(const std::string& fullName);
    static Pointer findOrCreateByFullName(const std::string& fullName, Names& names);
    // What findOrCreateByFullName would find, making nothing: nullptr when it would make a category.
    static Pointer findByFullName(const std::string& fullName);
    // The first free "New Category %d".
    static std::string defaultName();
    // The top level of the category lists: undeleted, without parent, not account categories.
    static List parentCategories();

    void postCreate(const Value::Dictionary& initialValues) override;

    void safeSetParent(const Pointer& parent);
    // The name, or "Parent:Name" (one level only).
    std::string fullName() const;
    bool hasChildren() { return !children().empty(); }
    // Loads the children of every category given that has none loaded, in one query.
    static void loadChildrenOfAll(const List& categories) {
        loadChildrenOf(Records(categories.begin(), categories.end()));
    }
    int compareByFullName(const FKDCategory& other) const;
    // The name or an ancestor's name holds the text, blind to case.
    bool containsText(const std::string& text) const;
    bool isAccountCategory() const;
    std::shared_ptr<FKDAccount> accountForCategory() const;

    // nullopt when the value is acceptable, else the error to show.
    static std::optional<FKError> validateName(const std::string& name);
    std::optional<FKError> validateParent(const Pointer& parent) const;

    // A new category of that name under the parent (none: top level), saved.
    static Pointer createSaved(const std::string& name, const Pointer& parent);
    // Finds "Parent:Child" as findOrCreateByFullName does; makes what is missing only when `create`.
    static Pointer byFullName(const std::string& fullName, Names& names, bool create);
};
