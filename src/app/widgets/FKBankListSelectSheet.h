#pragma once

#include "FKWorkerSheet.h"

#include <memory>

class FKBankListSelectController;
class FKBankListModel;

// "Select Bank": downloads the bank list and lists the stored banks by name; OK hands back the
// selected one, Cancel nothing.
class FKBankListSelectSheet : public FKWorkerSheet {
    Q_OBJECT
public:
    explicit FKBankListSelectSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);
    ~FKBankListSelectSheet() override;

    FKBankListSelectController& controller() const { return *_controller; }
    FKBankListModel& model() const { return *_model; }

    void workerStarted(const std::string& statusText) override;
    void workerDone(const std::string& statusText) override;

protected:
    bool canAccept() const override { return selectedRow() >= 0; }
    void acceptChoice() override;

private:
    // The selected bank stays selected while it is listed.
    void reloadBanks();

    std::unique_ptr<FKBankListSelectController> _controller;
    FKBankListModel* _model;
};
