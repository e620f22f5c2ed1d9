#pragma once

#include "FKExportView.h"
#include "PVSheet.h"

#include <functional>
#include <memory>

class FKExportController;
class FKWorkInProgress;
class QButtonGroup;
class QDateEdit;
class QLabel;
class UserDefaults;

// "Export": which of the selected account's transactions go into the file, all of them, the
// register's selection or those of a range of days.
class FKExportSheet : public PVSheet, public FKExportView {
    Q_OBJECT
public:
    // What the sheet reads of the main window.
    struct MainWindow {
        std::function<std::shared_ptr<FKDAccount>()> selectedAccount;
        std::function<std::vector<std::shared_ptr<FKDTransaction>>()> selectedTransactions;
    };

    FKExportSheet(QWidget* mainWindow, MainWindow reads, UserDefaults& defaults, FKWorkInProgress& guard);
    ~FKExportSheet() override;

    FKExportController& controller() const { return *_controller; }
    QButtonGroup* options() const { return _options; }
    QDateEdit* fromDate() const { return _from; }
    QDateEdit* toDate() const { return _to; }

    // Names the account whose transactions go into the file.
    void beginSheet() override;

    // FKExportView
    PVPanelView& panelView() override { return *this; }
    void chooseFileToSave(FKFileType type, FileChosen chosen) override;
    int option() const override;
    DateComponents fromDay() const override;
    DateComponents toDay() const override;
    void setDays(const DateComponents& from, const DateComponents& to) override;
    std::shared_ptr<FKDAccount> selectedAccount() const override;
    std::vector<std::shared_ptr<FKDTransaction>> selectedTransactions() const override;
    void alert(const std::string& message) override;

private:
    QDateEdit* makeDateEdit(const char* name);

    MainWindow _reads;
    UserDefaults& _defaults;
    FKWorkInProgress& _guard;
    QLabel* _intro;
    QButtonGroup* _options;
    QDateEdit* _from;
    QDateEdit* _to;
    std::unique_ptr<FKExportController> _controller;
};
