#pragma once

#include "DriverArguments.h"
#include "FKMoneyDecimal.h"

#include <memory>
#include <string>

class FKDocumentDatabase;
#include "Date.h"

// Opens the file as the desktop does; nullptr, with the reason on standard error, when it cannot.
std::unique_ptr<FKDocumentDatabase> openDocument(const std::string& path);
// The first (or last) instant of the local day that the option gives as YYYY-MM-DD; UsageError
// when it is missing or malformed.
Date dayOption(DriverArguments& args, const char* name, bool end);
// Two decimals, "." as decimal point, no grouping; rounded half away from zero like the money texts.
std::string plainAmount(const FKDecimal& amount);
