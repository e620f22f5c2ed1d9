#pragma once

#include "Date.h"

// An account's statement values, as the reconciliation starts from them.
struct FKStatementDetails {
    enum Status : int { kNone = 0, kUnderWay = 1, kLastStatement = 2 };

    double beginningBalance = 0.0;
    double endingBalance = 0.0;
    Date statementDate;
    Status status = kNone;
};
