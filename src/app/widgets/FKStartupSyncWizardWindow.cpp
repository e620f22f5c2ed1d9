#include "FKStartupSyncWizardWindow.h"

#include "FKStartupSyncWizardController.h"
#include "QtText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kStepPointSize = 12;
}

FKStartupSyncWizardWindow::FKStartupSyncWizardWindow(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent, Qt::Window), _controller(std::make_unique<FKStartupSyncWizardController>(defaults)),
      _pages(new QStackedWidget(this)), _userName(new QLabel(this)),
      _userNameFormat(tr("The phone of %1 is synchronised with this desktop. Press Finish to open its "
                         "accounts.")),
      _failure(new QLabel(this)), _back(new QPushButton(tr("Back"), this)),
      _next(new QPushButton(tr("Next"), this)), _cancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName("syncWizard");
    setWindowTitle(tr("Fenmark Setup"));
    auto* steps = new QVBoxLayout;
    const QString titles[] = {tr("Welcome"), tr("Sync your phone"), tr("Done")};
    for (int i = 0; i < 3; ++i) {
        _steps[i] = new QLabel(QString("%1. %2").arg(i + 1).arg(titles[i]), this);
        steps->addWidget(_steps[i]);
    }
    steps->addStretch();
    _failure->setObjectName("syncFailure");
    _failure->setWordWrap(true);
    _userName->setObjectName("userName");
    _userName->setWordWrap(true);
    _pages->addWidget(makePage(tr("Welcome to Fenmark Desktop"),
                               tr("Fenmark Desktop keeps the accounts of your phone's money manager on this "
                                  "computer. To begin, connect your phone to this desktop by Wi-Fi.")));
    _pages->addWidget(makePage(tr("Sync your phone"),
                               tr("On the phone, open the money manager and start a Wi-Fi sync. The phone "
                                  "finds this desktop on the local network; this page moves on by itself "
                                  "when the sync is over."),
                               _failure));
    _pages->addWidget(makePage(tr("Done"), QString(), _userName));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {_back, _next, _cancel})
        buttons->addWidget(button);
    _next->setDefault(true);
    auto* right = new QVBoxLayout;
    right->addWidget(_pages, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(24);
    layout->addLayout(steps);
    layout->addLayout(right, 1);
    connect(_next, &QPushButton::clicked, this, [this] {
        _controller->goNext();
        refresh();
    });
    connect(_back, &QPushButton::clicked, this, [this] {
        _controller->goBack();
        refresh();
    });
    connect(_cancel, &QPushButton::clicked, this, &FKStartupSyncWizardWindow::finish);
    resize(620, 340);
    refresh();
}

FKStartupSyncWizardWindow::~FKStartupSyncWizardWindow() = default;

QWidget* FKStartupSyncWizardWindow::makePage(const QString& heading, const QString& text, QLabel* extra) {
    auto* page = new QWidget(_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(heading, page);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    column->addWidget(title);
    if (!text.isEmpty()) {
        auto* body = new QLabel(text, page);
        body->setWordWrap(true);
        column->addWidget(body);
    }
    if (extra) column->addWidget(extra);
    column->addStretch();
    return page;
}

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
    _pages->setCurrentIndex(wizard.page() - 1);
    for (int i = 0; i < 3; ++i) {
        QFont font = _steps[i]->font();
        font.setPointSize(kStepPointSize);
        font.setBold(i == wizard.page() - 1);
        _steps[i]->setFont(font);
    }
    _next->setVisible(wizard.nextShown());
    _next->setEnabled(wizard.nextEnabled());
    _back->setVisible(wizard.backShown());
    _back->setEnabled(wizard.backEnabled());
    _cancel->setText(wizard.showsFinish() ? tr("Finish") : tr("Cancel"));
    _cancel->setDefault(wizard.showsFinish());
    _failure->setText(toQString(wizard.failure()));
    _failure->setVisible(!wizard.failure().empty());
    _userName->setText(_userNameFormat.arg(toQString(wizard.userName())));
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
