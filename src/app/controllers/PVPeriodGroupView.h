#pragma once

#include "FKReports.h"

#include <string>

// What the report and budget tabs share: an alert and the sheet listing a row's transactions.
class PVPeriodGroupView {
public:
    virtual ~PVPeriodGroupView() = default;

    // A modal alert with the message and one button "OK".
    virtual void whine(const std::string& message) = 0;
    // Opens the detail sheet on the main window; closing it calls detailsClosed().
    virtual void showDetailSheet(const std::string& title,
                                 const FKReports::TransactionList& transactions) = 0;
};
