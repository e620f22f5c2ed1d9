#pragma once

#include "PVPanelView.h"

#include <QDialog>

class FKWorkInProgress;
class QDialogButtonBox;
class QLineEdit;

// The base of every sheet: a window-modal dialog on its main window, opened without a nested event
// loop. OK asks the controller to close (it may refuse); Cancel, Esc and closing the window cancel.
// Given the work-in-progress guard, an open sheet holds it until it finishes.
class PVSheet : public QDialog, public PVPanelView {
    Q_OBJECT
public:
    explicit PVSheet(QWidget* mainWindow, PVPanelController* delegate = nullptr,
                     FKWorkInProgress* guard = nullptr);

    PVPanelController* delegate() const override { return _delegate; }
    void setDelegate(PVPanelController* delegate) { _delegate = delegate; }
    std::string name() const override { return objectName().toStdString(); }
    bool isVisible() const override { return QDialog::isVisible(); }
    void beginSheet() override { open(); }
    void endSheet(int code) override { done(code); }

    // Attaches the sheet to another window.
    void setMainWindow(QWidget* window);
    // OK and Cancel buttons wired to the controller.
    QDialogButtonBox* makeButtonBox();
    // The field that takes the focus, its text selected, each time the sheet shows: a sheet that is
    // reused would otherwise give it back to the button pressed last.
    void setFirstField(QLineEdit* field) { _firstField = field; }

public slots:
    void open() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void orderTabsAsRead();

    PVPanelController* _delegate;
    FKWorkInProgress* _guard;
    QLineEdit* _firstField = nullptr;
};
