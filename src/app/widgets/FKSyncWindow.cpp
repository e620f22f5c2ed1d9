/*
 * Presents two groups of mode buttons and translates between button and mode number through the
 * group ids. modeGroup() assigns those ids in the constructor, and nextMode(), defaultMode() and
 * resetModes() rely on them. The default mode is sent out by signal, the next mode is read on
 * request.
 */
#include "FKSyncWindow.h"

#include "FKBringToFront.h"
#include "ui_SyncWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QRadioButton>

FKSyncWindow::FKSyncWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog), _form(std::make_unique<Ui::SyncWindow>()) {
    _form->setupUi(this);
    setObjectName("wifiSyncWindow");
    _next = modeGroup(_form->nextSync);
    _default = modeGroup(_form->defaultMode);
    // idClicked comes from the user's clicks, not from setChecked(), so resetModes() announces
    // nothing.
    connect(_default, &QButtonGroup::idClicked, this, &FKSyncWindow::defaultModeChosen);
}

FKSyncWindow::~FKSyncWindow() = default;

// The form's radio buttons in order, tagged 0 to 2 as the modes.
QButtonGroup* FKSyncWindow::modeGroup(QGroupBox* box) {
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (QRadioButton* button : box->findChildren<QRadioButton*>())
        group->addButton(button, id++);
    return group;
}

void FKSyncWindow::showAddress(const QString& address) {
    _form->ipAddress->setText(tr("Desktop IP Address - %1").arg(address));
}

// Gives -1 while no button of the group is checked.
int FKSyncWindow::nextMode() const {
    return _next->checkedId();
}

int FKSyncWindow::defaultMode() const {
    return _default->checkedId();
}

void FKSyncWindow::resetModes(int mode) {
    // A mode without a button leaves the group as it was.
    for (QButtonGroup* group : {_next, _default})
        if (QAbstractButton* button = group->button(mode)) button->setChecked(true);
}

void FKSyncWindow::bringToFront() {
    FKBringToFront(*this);
}

void FKSyncWindow::closeEvent(QCloseEvent* event) {
    emit defaultModeChosen(defaultMode());
    QWidget::closeEvent(event);
}
