/*
 * Shows the state of the wizard's controller and turns the buttons into calls on it. Next, Back
 * and a finished sync change the controller and then call refresh(), which rewrites the page, step
 * fonts, buttons and texts from it, so the window keeps no page number of its own. Cancel, the
 * button to go without a phone and closing the window meet in end(), which runs the chosen
 * controller method and emits one of three signals according to its result.
 */
#include "FKStartupSyncWizardWindow.h"

#include "ui_SyncWizard.h"

#include "FKStartupSyncWizardController.h"
#include "QtText.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

namespace {
// Used both where the constructor measures the steps and where refresh() sets their fonts; the
// reserved width fits only while the two agree.
constexpr int kStepPointSize = 12;
}

FKStartupSyncWizardWindow::FKStartupSyncWizardWindow(UserDefaults& defaults, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Dialog), _form(std::make_unique<Ui::SyncWizard>()),
      _controller(std::make_unique<FKStartupSyncWizardController>(defaults)) {
    _form->setupUi(this);
    setObjectName("syncWizard");
    _steps[0] = _form->step1;
    _steps[1] = _form->step2;
    _steps[2] = _form->step3;
    // Kept with its %1 in place: arg() returns a new string, so refresh() can fill in the name
    // again each time.
    _userNameFormat =
        tr("The phone of %1 is synchronised with this desktop. Press Finish to open its accounts.");
    for (QLabel* title : {_form->title1, _form->title2, _form->title3}) {
        QFont bold = title->font();
        bold.setBold(true);
        // Scaled from each title's own font, so a title of 10 points becomes 13.
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
        title->setFont(bold);
    }
    // Room for each step in bold, so that the column keeps its width from page to page.
    for (QLabel* step : _steps) {
        QFont bold = step->font();
        bold.setPointSize(kStepPointSize);
        bold.setBold(true);
        step->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(step->text()));
    }
    _form->next->setDefault(true);
    connect(_form->next, &QPushButton::clicked, this, [this] {
        _controller->goNext();
        refresh();
    });
    connect(_form->back, &QPushButton::clicked, this, [this] {
        _controller->goBack();
        refresh();
    });
    // Cancel and Finish are the same button and the same call; the controller's result decides
    // which signal goes out.
    connect(_form->cancel, &QPushButton::clicked, this,
            [this] { end(&FKStartupSyncWizardController::finish); });
    connect(_form->withoutPhone, &QPushButton::clicked, this,
            [this] { end(&FKStartupSyncWizardController::useWithoutPhone); });
    // The failure line stands out: a warning icon beside bold text.
    int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    _form->failureIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize));
    QFont bold = _form->syncFailure->font();
    bold.setBold(true);
    _form->syncFailure->setFont(bold);
    // Brings the form from its designed state to the controller's starting page.
    refresh();
}

FKStartupSyncWizardWindow::~FKStartupSyncWizardWindow() = default;

void FKStartupSyncWizardWindow::showCentred() {
    QWidget* mainWindow = parentWidget();
    QRect area =
        mainWindow && mainWindow->isVisible() ? mainWindow->frameGeometry() : screen()->availableGeometry();
    // rect() starts at 0,0, so the difference of the centres is the new top left corner: centres
    // at (960, 540) and (200, 150) move the window to (760, 390).
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
}

// The address reads "None" when no network interface has one.
void FKStartupSyncWizardWindow::showAddress(const QString& address, int port) {
    _form->address->setText(
        address == "None"
            ? tr("This desktop is on no network yet: connect it to the phone's Wi-Fi network.")
            : tr("If the phone does not find this desktop, enter its address on the phone: %1, port %2.")
                  .arg(address)
                  .arg(port));
}

// Good and failed syncs both go to the controller; refresh() then shows the page and failure text
// that result.
void FKStartupSyncWizardWindow::syncFinished(const QString& name, bool synced) {
    _controller->syncFinished(toStdString(name), synced);
    refresh();
}

void FKStartupSyncWizardWindow::refresh() {
    const FKStartupSyncWizardController& wizard = *_controller;
    // The controller counts pages from 1, the form and _steps from 0: page 1 shows index 0 and
    // makes _steps[0] bold.
    _form->pages->setCurrentIndex(wizard.page() - 1);
    for (int i = 0; i < 3; ++i) {
        QFont font = _steps[i]->font();
        font.setPointSize(kStepPointSize);
        font.setBold(i == wizard.page() - 1);
        _steps[i]->setFont(font);
    }
    _form->next->setVisible(wizard.nextShown());
    _form->next->setEnabled(wizard.nextEnabled());
    _form->back->setVisible(wizard.backShown());
    _form->back->setEnabled(wizard.backEnabled());
    _form->cancel->setText(wizard.showsFinish() ? tr("Finish") : tr("Cancel"));
    _form->cancel->setDefault(wizard.showsFinish());
    _form->withoutPhone->setVisible(wizard.withoutPhoneShown());
    _form->syncFailure->setText(toQString(wizard.failure()));
    // An empty failure text hides the whole row, icon included.
    _form->failureRow->setVisible(!wizard.failure().empty());
    _form->userName->setText(_userNameFormat.arg(toQString(wizard.userName())));
}

// `choice` is the controller method that ends the wizard; it runs once at most, and its result
// selects the signal.
void FKStartupSyncWizardWindow::end(
    FKStartupSyncWizardController::End (FKStartupSyncWizardController::*choice)()) {
    if (_ended) return;
    // Set before the choice runs, so that a close or click arriving meanwhile returns at the test
    // above.
    _ended = true;
    hide();
    switch (((*_controller).*choice)()) {
    case FKStartupSyncWizardController::End::Terminate:
        emit cancelled();
        return;
    case FKStartupSyncWizardController::End::OpenDatabase:
        emit completed();
        return;
    case FKStartupSyncWizardController::End::OpenStandalone:
        emit standaloneChosen();
        return;
    }
}

// Closing the window is its Cancel, or its Finish once the phone has synced.
void FKStartupSyncWizardWindow::closeEvent(QCloseEvent* event) {
    // Does nothing if a button has already ended the wizard, so a later close sends no second
    // signal.
    end(&FKStartupSyncWizardController::finish);
    QWidget::closeEvent(event);
}
