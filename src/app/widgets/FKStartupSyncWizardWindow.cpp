#include "FKStartupSyncWizardWindow.h"

#include "ui_SyncWizard.h"

#include "FKStartupSyncWizardController.h"
#include "QtText.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QScreen>

namespace {
constexpr int kStepPointSize = 12;
}

FKStartupSyncWizardWindow::FKStartupSyncWizardWindow(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), _form(std::make_unique<Ui::SyncWizard>()),
      _controller(std::make_unique<FKStartupSyncWizardController>(defaults)) {
    _form->setupUi(this);
    setObjectName("syncWizard");
    _steps[0] = _form->step1;
    _steps[1] = _form->step2;
    _steps[2] = _form->step3;
    _userNameFormat =
        tr("The phone of %1 is synchronised with this desktop. Press Finish to open its accounts.");
    for (QLabel* title : {_form->title1, _form->title2, _form->title3}) {
        QFont bold = title->font();
        bold.setBold(true);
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
    connect(_form->cancel, &QPushButton::clicked, this, &FKStartupSyncWizardWindow::finish);
    refresh();
}

FKStartupSyncWizardWindow::~FKStartupSyncWizardWindow() = default;

void FKStartupSyncWizardWindow::showCentred() {
    move(screen()->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void FKStartupSyncWizardWindow::syncFinished(const QString& name, bool synced) {
    _controller->syncFinished(toStdString(name), synced);
    refresh();
}

void FKStartupSyncWizardWindow::refresh() {
    const FKStartupSyncWizardController& wizard = *_controller;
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
    _form->syncFailure->setText(toQString(wizard.failure()));
    _form->syncFailure->setVisible(!wizard.failure().empty());
    _form->userName->setText(_userNameFormat.arg(toQString(wizard.userName())));
}

void FKStartupSyncWizardWindow::finish() {
    if (_ended) return;
    _ended = true;
    hide();
    if (_controller->finish() == FKStartupSyncWizardController::End::OpenDatabase)
        emit completed();
    else
        emit cancelled();
}

// Closing the window is its Cancel, or its Finish once the phone has synced.
void FKStartupSyncWizardWindow::closeEvent(QCloseEvent* event) {
    finish();
    QWidget::closeEvent(event);
}
