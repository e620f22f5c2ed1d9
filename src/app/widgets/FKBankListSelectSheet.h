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

protected:
    void acceptChoice() override;

private:
    // The selected bank stays selected while it is listed.
    void reloadChoices() override;

    std::unique_ptr<FKBankListSelectController> _controller;
    FKBankListModel* _model;
};
