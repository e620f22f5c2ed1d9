#pragma once

#include "FKWorkerSheet.h"

#include <memory>

#include <string>
#include <vector>

class FKSelectOnlineAccountController;
class FKOnlineAccountsModel;

// "Select Account": the accounts the bank holds for the login, by type and number; a failure shows
// in the status line. OK hands back the selected account, Cancel nothing.
class FKSelectOnlineAccountSheet : public FKWorkerSheet {
    Q_OBJECT
public:
    // The account type names by type index.
    FKSelectOnlineAccountSheet(QWidget* mainWindow, std::vector<std::string> typeNames,
                               FKWorkInProgress* guard = nullptr);
    ~FKSelectOnlineAccountSheet() override;

    FKSelectOnlineAccountController& controller() const { return *_controller; }
    FKOnlineAccountsModel& model() const { return *_model; }

protected:
    void acceptChoice() override;

private:
    void reloadChoices() override;

    std::unique_ptr<FKSelectOnlineAccountController> _controller;
    FKOnlineAccountsModel* _model;
};
