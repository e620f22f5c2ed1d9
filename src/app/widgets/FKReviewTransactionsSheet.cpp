/*
 * Builds the review sheet and connects it to its controller in both directions. Button clicks call
 * controller methods through member pointers, and the resulting texts and enabled states come back
 * together through showControls. The sheet also creates the match sheet and gives that sheet's
 * controller to its own, so that the review can lead into changing a match.
 */
#include "FKReviewTransactionsSheet.h"

#include "FKMatchTransactionController.h"
#include "FKMatchTransactionSheet.h"
#include "FKReviewTransactionsController.h"
#include "QtText.h"
#include "SheetButton.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The controller receives the view while the labels and buttons are still unset pointers, so
// showControls must not be called from the controller's constructor; it works only once this body
// has run.
FKReviewTransactionsSheet::FKReviewTransactionsSheet(QWidget* mainWindow, FKWorkInProgress* guard)
    : PVSheet(mainWindow, nullptr, guard), _matchSheet(new FKMatchTransactionSheet(mainWindow, guard)),
      _controller(std::make_unique<FKReviewTransactionsController>(*this)) {
    setObjectName("reviewTransactions");
    setWindowTitle(tr("Review Downloaded Transactions"));
    setDelegate(_controller.get());
    _controller->setMatchController(&_matchSheet->controller());
    auto* layout = new QVBoxLayout(this);
    auto* stepping = new QHBoxLayout;
    _previous = addButton(tr("Previous"), "previous", &FKReviewTransactionsController::previous);
    _position = new QLabel;
    _position->setObjectName("position");
    _position->setAlignment(Qt::AlignCenter);
    _next = addButton(tr("Next"), "next", &FKReviewTransactionsController::next);
    stepping->addWidget(_previous);
    stepping->addWidget(_position, 1);
    stepping->addWidget(_next);
    layout->addLayout(stepping);
    auto* form = new QFormLayout;
    _bankText = addLine(form, tr("Downloaded:"), "bankText");
    _matchText = addLine(form, tr("Matched with:"), "matchText");
    layout->addLayout(form);
    _question = new QLabel;
    _question->setObjectName("question");
    layout->addWidget(_question);
    auto* actions = new QHBoxLayout;
    _changeMatch =
        addButton(tr("Change Match..."), "changeMatch", &FKReviewTransactionsController::changeMatch);
    _edit = addButton(tr("Edit..."), "edit", &FKReviewTransactionsController::edit);
    _acceptAll = addButton(tr("Accept All"), "acceptAll", &FKReviewTransactionsController::acceptAll);
    _accept = addButton(tr("Accept New"), "accept", &FKReviewTransactionsController::acceptCurrent);
    // Return then presses this button, whatever title showControls has given it.
    _accept->setDefault(true);
    for (QPushButton* button : {_changeMatch, _edit, _acceptAll, _accept})
        actions->addWidget(button);
    layout->addLayout(actions);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    // The standard Close button has the reject role, so a click arrives as rejected and takes the
    // same way out as any other rejection of the sheet.
    connect(close, &QDialogButtonBox::rejected, this, &PVSheet::reject);
    layout->addWidget(close);
    setMinimumWidth(560);
}

// The match sheet is the main window's child: it goes with this sheet.
FKReviewTransactionsSheet::~FKReviewTransactionsSheet() {
    // If the main window has deleted its child first, the QPointer is null and this does nothing.
    delete _matchSheet;
}

// Plain text format keeps QLabel from detecting markup in the shown value: a text such as
// "<b>Shop</b>" appears with its tags instead of in bold.
QLabel* FKReviewTransactionsSheet::addLine(QFormLayout* form, const QString& title, const char* name) {
    auto* line = new QLabel;
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);
    form->addRow(title, line);
    return line;
}

QPushButton* FKReviewTransactionsSheet::addButton(const QString& title, const char* name,
                                                  void (FKReviewTransactionsController::*action)()) {
    return sheetButton(this, title, name, *_controller, action);
}

// Overwrites the text or state of each control, so nothing remains from the transaction shown
// before. The accept button's title changes too; "Accept New" is only its initial text.
void FKReviewTransactionsSheet::showControls(const Controls& c) {
    _position->setText(toQString(c.position));
    _bankText->setText(toQString(c.bankText));
    _matchText->setText(toQString(c.matchText));
    _question->setText(toQString(c.question));
    _accept->setText(toQString(c.acceptTitle));
    _previous->setEnabled(c.previous);
    _next->setEnabled(c.next);
    _accept->setEnabled(c.accept);
    _acceptAll->setEnabled(c.acceptAll);
    _changeMatch->setEnabled(c.changeMatch);
    _edit->setEnabled(c.edit);
}
