/*
 * Joins a dialog and the view interface its controller drives in one class. The controller is
 * owned here and gets this object as its view, while the match sheet is a separate window held
 * beside it. Labels and buttons are kept as members because each showControls call updates them.
 */
#pragma once

#include "FKMatchTransactionSheet.h"
#include "FKReviewTransactionsView.h"
#include "PVSheet.h"

#include <QPointer>

#include <memory>

class FKReviewTransactionsController;
class QLabel;
class QPushButton;

// "Review Downloaded Transactions": one download at a time with its match; the match sheet replaces
// it while it is up.
class FKReviewTransactionsSheet : public PVSheet, public FKReviewTransactionsView {
    Q_OBJECT
public:
    explicit FKReviewTransactionsSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);
    ~FKReviewTransactionsSheet() override;

    FKReviewTransactionsController& controller() const { return *_controller; }
    FKMatchTransactionSheet& matchSheet() const { return *_matchSheet; }

    PVPanelView& panelView() override { return *this; }
    void showControls(const Controls& controls) override;

private:
    QLabel* addLine(class QFormLayout* form, const QString& title, const char* name);
    QPushButton* addButton(const QString& title, const char* name,
                           void (FKReviewTransactionsController::*action)());

    // Belongs to the main window as a Qt child but is deleted by this sheet's destructor; the
    // QPointer covers the case where the main window goes first. Use matchSheet() only while it
    // exists.
    QPointer<FKMatchTransactionSheet> _matchSheet;
    std::unique_ptr<FKReviewTransactionsController> _controller;
    QLabel* _position;
    QLabel* _bankText;
    QLabel* _matchText;
    QLabel* _question;
    QPushButton* _previous;
    QPushButton* _next;
    QPushButton* _accept;
    QPushButton* _acceptAll;
    QPushButton* _changeMatch;
    QPushButton* _edit;
};
