#pragma once

#include "FKProblem.h"

#include <vector>

// How an import ended: the importer's result (0 success, -128 cancelled by the user, any other a
// failure) and its problems in file order, the first of which is the one to show.
struct FKImportResult {
    int code = 0;
    std::vector<FKProblem> problems;
};
