/*
 * Keeps accounts, categories and classes in plain vectors. A category or class UID holds a kind
 * tag and the name's position in its vector, so a lookup needs no map, and entries must not be
 * removed or reordered once a UID is out. Accounts are found by exact name.
 */
#include "FakeAccounts.h"

#include <algorithm>

namespace {
constexpr uint8_t kCategoryTag = 0x10;
constexpr uint8_t kClassTag = 0x20;

CUID FindOrAdd(std::vector<std::string>& names, std::string_view name, uint8_t tag) {
    if (name.empty()) return CUID{};
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) it = names.insert(names.end(), std::string(name));
    auto index = static_cast<size_t>(it - names.begin());
    // The last two bytes hold the position, high byte first: position 258 gives 1 and 2. Positions
    // above 65535 would wrap round to earlier names.
    return CUID{tag, 0, 0, 0, 0, 0, static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(index)};
}

std::string NameOf(const std::vector<std::string>& names, const CUID& uid, uint8_t tag) {
    size_t index = uid[6] << 8 | uid[7];
    return uid[0] == tag && index < names.size() ? names[index] : "";
}

bool IsValidAccountName(const std::string& name) {
    return !name.empty() && name.size() <= 25 && name.find_first_of("\\/:*?<>|") == std::string::npos;
}
} // namespace

FakeAccount& FakeAccounts::AddAccount(const std::string& name) {
    // A duplicate name is not refused, and Find then returns the older account. Each account has
    // its own allocation, so references stay valid while the vector grows.
    return *accounts.emplace_back(std::make_unique<FakeAccount>(name));
}

FakeAccount* FakeAccounts::Find(const std::string& name) {
    for (auto& account : accounts) {
        if (account->name == name) return account.get();
    }
    return nullptr;
}

bool FakeAccounts::FindOrCreateTransferAccount(const std::string& name) {
    if (Find(name)) return true;
    if (!IsValidAccountName(name)) return false;
    AddAccount(name);
    return true;
}

void FakeAccounts::ImportTransaction(CAccount& account, const TRImport& record) {
    // The cast is unchecked: the account must be a FakeAccount, such as one from GetAccountByName.
    imported.push_back({static_cast<FakeAccount&>(account).name, record});
}

CUID FakeAccounts::GetOrCreateCategoryID(std::string_view fullName) {
    return FindOrAdd(categories, fullName, kCategoryTag);
}

CUID FakeAccounts::GetOrCreateClassID(std::string_view name) {
    return FindOrAdd(classes, name, kClassTag);
}

std::string FakeAccounts::GetClassName(const CUID& uid) {
    return ClassName(uid);
}

std::string FakeAccounts::CategoryFullName(const CUID& uid) const {
    return NameOf(categories, uid, kCategoryTag);
}

std::string FakeAccounts::ClassName(const CUID& uid) const {
    return NameOf(classes, uid, kClassTag);
}
