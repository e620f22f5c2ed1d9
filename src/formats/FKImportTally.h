#pragma once

#include <string>
#include <utility>
#include <vector>

// What an import brought, for the summary the user reads after it.
struct FKImportTally {
    // Transactions imported, by account name, in the order the accounts were first met.
    std::vector<std::pair<std::string, int>> imported;
    // Left out because the account held them before the import (an OFX entry's FITID).
    int alreadyThere = 0;
    int newCategories = 0;
    int newPayees = 0;

    void addImported(const std::string& account) {
        if (imported.empty() || imported.back().first != account) {
            for (auto& entry : imported) {
                if (entry.first == account) {
                    ++entry.second;
                    return;
                }
            }
            imported.emplace_back(account, 0);
        }
        ++imported.back().second;
    }
    int importedCount() const {
        int count = 0;
        for (const auto& entry : imported)
            count += entry.second;
        return count;
    }
};
