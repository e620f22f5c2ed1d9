/*
 * Finds, creates, names and checks the categories of a tree in which each category points to its
 * parent. Lookups by full name run through a Names index, built from all categories and extended
 * as new ones are saved, so a caller with many names can pass one index along. A full name covers
 * just one level, the parent's name and the category's own. Stored parents may form a cycle, so
 * the walks up the tree are written to end on one. Names starting with "[" stand for accounts and
 * lead back to them.
 */
#include "FKDCategory.h"

#include "CUID.h"
#include "FKBundle.h"
#include "FKDAccount.h"
#include "FKDNameComparison.h"
#include "Localized.h"
#include "Utf8Text.h"

#include <fmt/printf.h>
#include <set>

namespace {
constexpr int kMaxDefaultNameNumber = 998;

// The ancestors of a category, nearest first; a cycle in stored data ends the walk.

std::vector<std::shared_ptr<FKDCategory>> ancestorsOf(const FKDCategory& category) {
    std::vector<std::shared_ptr<FKDCategory>> result;
    // Starting with the category itself ends the walk when it comes back round: if A's parent is B
    // and B's parent is A, the ancestors of A are just B.
    std::set<const FKDCategory*> seen{&category};
    for (auto parent = category.parent(); parent && seen.insert(parent.get()).second;
         parent = parent->parent())
        result.push_back(parent);
    return result;
}
} // namespace

void FKDCategory::loadDefaults() {
    load(FKBundle::requirePath("categories", "plist", "Can't find path to default categories"));
    // Runs after the load because it looks for children among the categories already there.
    linkWellKnownCategories();
}

void FKDCategory::linkWellKnownCategories() {
    for (const auto& category : categories()) {
        // 0 is no well-known number: the user's own categories adopt nothing.
        if (category->wellKnownUid() == 0) continue;
        for (const auto& child : findAllByParentUid(category->wellKnownUid()))
            if (child != category) category->addChild(child);
        category->save();
    }
}

FKDCategory::Pointer FKDCategory::findOrCreateByName(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto found = findFirstByName(name)) return found;
    return createSaved(name, nullptr);
}

// Searches the index instead of running a find for each name. A new category is added to it at
// once, so a repeated name gets the same record.
FKDCategory::Pointer FKDCategory::findOrCreateByName(const std::string& name, Names& names) {
    if (name.empty()) return nullptr;
    if (auto found = names.withName(name)) return found;
    auto category = createSaved(name, nullptr);
    names.add(category);
    return category;
}

FKDCategory::Pointer FKDCategory::findOrCreateByFullName(const std::string& fullName) {
    Names names;
    return findOrCreateByFullName(fullName, names);
}

// The child is looked for among the parent's children only: taking a category of that name from
// elsewhere in the tree would move it, and could hang a category under its own descendant.
FKDCategory::Pointer FKDCategory::findOrCreateByFullName(const std::string& fullName, Names& names) {
    return byFullName(fullName, names, true);
}

FKDCategory::Pointer FKDCategory::findByFullName(const std::string& fullName) {
    Names names;
    return byFullName(fullName, names, false);
}

FKDCategory::Pointer FKDCategory::byFullName(const std::string& fullName, Names& names, bool create) {
    if (fullName.empty()) return nullptr;
    if (auto found = names.withFullName(fullName)) return found;
    auto named = [&](const std::string& name) {
        return create ? findOrCreateByName(name, names) : names.withName(name);
    };
    // Splits at the first separator only. Writing | for it, "Auto|Gas|Oil" means parent "Auto" and
    // one child named "Gas|Oil".
    size_t separator = fullName.find(kSeparator);
    if (separator == std::string::npos) return named(fullName);
    std::string rest = fullName.substr(separator + 1);
    // With nothing before the separator, the rest is taken as a plain name.
    if (separator == 0) return named(rest);
    auto parent = named(fullName.substr(0, separator));
    // With nothing after the separator, the parent is the answer. A missing parent ends the search
    // when nothing may be created.
    if (!parent || rest.empty()) return parent;
    if (auto child = names.childNamed(*parent, rest)) return child;
    if (!create) return nullptr;
    auto child = createSaved(rest, parent);
    names.add(child);
    return child;
}

FKDCategory::Pointer FKDCategory::createSaved(const std::string& name, const Pointer& parent) {
    auto category = create({{"name", name}});
    // The parent is set before the save, so a single save covers both name and parent.
    if (parent) category->safeSetParent(parent);
    category->save();
    return category;
}

// Takes in the categories of this moment; one made later must be passed to add, and a rename is
// not followed.
FKDCategory::Names::Names() {
    for (const auto& category : categories())
        add(category);
}

void FKDCategory::Names::add(const Pointer& category) {
    std::string name = Utf8Text::asciiLowercased(category->name());
    _byFullName.emplace(category->fullName(), category);
    // Keyed by the parent's address, so childNamed needs the same object that parent() returns,
    // not an equal copy.
    if (auto parent = category->parent()) _children.emplace(std::pair(parent.get(), name), category);
    // The move comes last because the children's key above still copies the name.
    _byName.emplace(std::move(name), category);
}

FKDCategory::Pointer FKDCategory::Names::withFullName(const std::string& fullName) const {
    auto found = _byFullName.find(fullName);
    return found == _byFullName.end() ? nullptr : found->second;
}

FKDCategory::Pointer FKDCategory::Names::withName(const std::string& name) const {
    auto found = _byName.find(Utf8Text::asciiLowercased(name));
    return found == _byName.end() ? nullptr : found->second;
}

FKDCategory::Pointer FKDCategory::Names::childNamed(const FKDCategory& parent,
                                                    const std::string& name) const {
    auto found = _children.find(std::pair(&parent, Utf8Text::asciiLowercased(name)));
    return found == _children.end() ? nullptr : found->second;
}

std::string FKDCategory::defaultName() {
    auto nameFor = [](int number) { return fmt::sprintf(localized("New Category %d"), number); };
    for (int number = 1; number < kMaxDefaultNameNumber; ++number)
        if (!findFirstByName(nameFor(number))) return nameFor(number);
    // Reached when 1 to 997 are all taken; 998 is returned without a lookup.
    return nameFor(kMaxDefaultNameNumber);
}

FKDCategory::List FKDCategory::parentCategories() {
    List result;
    for (const auto& category : categories())
        if (!category->parent() && !category->isAccountCategory()) result.push_back(category);
    return result;
}

void FKDCategory::postCreate(const Value::Dictionary& /*initialValues*/) {
    // The cast keeps 16 bits, so well-known numbers must stay within 0 to 65535.
    setUid(UID_ForWellKnownNumber(static_cast<uint16_t>(wellKnownUid())));
}

void FKDCategory::safeSetParent(const Pointer& parent) {
    // Ignores the category itself as parent; longer loops are for validateParent to refuse
    // beforehand.
    if (parent.get() != this) setParent(parent);
}

std::string FKDCategory::fullName() const {
    auto parent = this->parent();
    // A category stored as its own parent is named as if it had none.
    if (!parent || parent.get() == this) return name();
    return parent->name() + kSeparator + name();
}

int FKDCategory::compareByFullName(const FKDCategory& other) const {
    return FKDCompareNames(fullName(), other.fullName());
}

// The register's filter asks this of every row: the parents are walked without a list of them. A second
// walker at half the pace meets the first only on a cycle, which files may hold, and only once the first
// has passed every category on it.
bool FKDCategory::containsText(const std::string& text) const {
    if (FKDContainsText(name(), text)) return true;
    auto ancestor = parent(), slower = ancestor;
    for (int step = 1; ancestor && ancestor.get() != this; ++step) {
        if (FKDContainsText(ancestor->name(), text)) return true;
        ancestor = ancestor->parent();
        // Moves on every second step over categories the first walker has already passed, so it is
        // not null here. With parent B and a cycle B, C, B, the two meet at C on step 3, after
        // both names were tested.
        if (step % 2 == 0) slower = slower->parent();
        if (ancestor == slower) break;
    }
    return false;
}

bool FKDCategory::isAccountCategory() const {
    return name().starts_with("[");
}

std::shared_ptr<FKDAccount> FKDCategory::accountForCategory() const {
    std::string name = this->name();
    // Shorter names have no inside to cut out: substr(1) would throw on an empty one, and size
    // minus 2 would wrap.
    if (name.size() < 2) return nullptr;
    // Drops the first and last characters whatever they are: "[Cash]" finds Cash, but "Cash" would
    // look for "as". Ask isAccountCategory first.
    return FKDAccount::findFirstByName(name.substr(1, name.size() - 2));
}

std::optional<FKError> FKDCategory::validateName(const std::string& name) {
    // An empty name passes. The message spells out 32, so it has to change together with
    // kMaxNameLength.
    if (FKDCharacterCount(name) <= kMaxNameLength) return std::nullopt;
    return FKError::invalidValue(localized(
        "That is not a valid category name. A category name must not be more than 32 characters long."));
}

std::optional<FKError> FKDCategory::validateParent(const Pointer& parent) const {
    if (!parent) return std::nullopt;
    // If Gas lies under Auto, giving Auto the parent Gas finds Auto among the ancestors of Gas and
    // is refused. The category itself as parent is not reported, since ancestorsOf omits its
    // start; safeSetParent ignores that case.
    for (const auto& ancestor : ancestorsOf(*parent))
        if (ancestor.get() == this)
            return FKError::invalidValue(
                localized("You cannot set the parent of a category to once of its children."));
    return std::nullopt;
}
