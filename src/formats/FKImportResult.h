#pragma once

#include "FKImportTally.h"
#include "FKProblem.h"

#include <algorithm>
#include <vector>

// How an import ended: the importer's result (0 success, -128 cancelled by the user, any other a
// failure, after which nothing of the file stays) and its problems in file order, the first of which is
// the one to show. A successful import may still have skipped records that could not be read: their
// count, and their problems among the others.
struct FKImportResult {
    int code = 0;
    std::vector<FKProblem> problems;
    int skipped = 0;
    FKImportTally tally{};
    // Nothing was imported: every record of the file is in its account already, and the user is asked
    // first whether to import them again.
    bool heldBack = false;
    // The user cancelled a question: nothing was imported, and nothing is told.
    bool cancelled = false;

    // The problem of the first record skipped, or nullptr.
    const FKProblem* firstSkipped() const {
        if (code != 0 || skipped == 0) return nullptr;
        auto first = std::find_if(problems.begin(), problems.end(), [](const FKProblem& problem) {
            return problem.kind == FKProblem::Kind::unreadableValue;
        });
        return first != problems.end() ? &*first : nullptr;
    }
};
