#pragma once

#include "FakeAccounts.h"
#include "TRImport.h"
#include "TRecord.h"

#include <string>

// One line that tells what a record holds, in the same form for import and export records, e.g.
// "2009-03-07 Check 12.50 #101 cleared P:Shop L:Food S:Fuel 7.50 E:gas"; names through `accounts`.
std::string Summary(const TRImport& record, const FakeAccounts& accounts);
std::string Summary(const TRecord& record, const FakeAccounts& accounts);
// Local seconds since 1904 of a day.
uint32_t Day(int year, int month, int day);
