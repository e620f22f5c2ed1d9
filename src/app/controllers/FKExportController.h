#pragma once

#include "FKDAccount.h"
#include "FKExportView.h"
#include "PVDateRange.h"
#include "PVPanelController.h"

#include <string>

class UserDefaults;

// The File menu's exports: the target file, then the panel that says which of the selected
// account's transactions to write, then the QIF or CSV file. A failed write is told with the system's
// error text, and the file stays as it was.
class FKExportController : public PVPanelController {
public:
    enum Option { kAllTransactions = 0, kSelectedTransactions = 1, kDateRange = 2 };

    // Neither is owned. The formats are read from the defaults at each export.
    FKExportController(FKExportView& view, const UserDefaults& defaults);

    void exportQif() { exportFile(false); }
    void exportCsv() { exportFile(true); }
    // Writes the file when the panel ended with OK.
    void aboutToEnd(bool ok) override;

    bool writesCsv() const { return _useCsv; }
    const std::string& path() const { return _path; }

    // From the first second of the first day to the last second of the last.
    static PVDateRange dateRange(const DateComponents& from, const DateComponents& to);
    // The alert after a write failed with the system error number.
    static std::string alertMessage(int error);

private:
    void exportFile(bool useCsv);
    // The pickers show the current month.
    void setup();
    FKDAccount::TransactionList transactions() const;

    FKExportView& _view;
    const UserDefaults& _defaults;
    bool _useCsv = false;
    std::string _path;
};
