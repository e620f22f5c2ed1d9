#include "FKSyncWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

FKSyncWindow::FKSyncWindow(QWidget* parent) : QWidget(parent, Qt::Dialog), _address(new QLabel(this)) {
    setObjectName("wifiSyncWindow");
    setWindowTitle(tr("Wi-Fi Sync"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    _address->setObjectName("ipAddress");
    _address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_address);
    _next = modeGroup(tr("Next sync"), "nextSync");
    _default = modeGroup(tr("Default mode"), "defaultMode");
    connect(_default, &QButtonGroup::idClicked, this, &FKSyncWindow::defaultModeChosen);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QButtonGroup* FKSyncWindow::modeGroup(const QString& title, const QString& name) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    const QString modes[] = {tr("Merge the phone's and the desktop's data"),
                             tr("The phone's data replaces the desktop's"),
                             tr("The desktop's data replaces the phone's")};
    for (int id = 0; id < 3; ++id) {
        auto* button = new QRadioButton(modes[id], box);
        group->addButton(button, id);
        column->addWidget(button);
    }
    layout()->addWidget(box);
    return group;
}

void FKSyncWindow::showAddress(const QString& address) {
    _address->setText(tr("Desktop IP Address - %1").arg(address));
}

int FKSyncWindow::nextMode() const {
    return _next->checkedId();
}

int FKSyncWindow::defaultMode() const {
    return _default->checkedId();
}

void FKSyncWindow::resetModes(int mode) {
    for (QButtonGroup* group : {_next, _default})
        if (QAbstractButton* button = group->button(mode)) button->setChecked(true);
}

void FKSyncWindow::bringToFront() {
    adjustSize();
    QRect area = parentWidget() && parentWidget()->isVisible() ? parentWidget()->frameGeometry()
                                                               : screen()->availableGeometry();
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
}

void FKSyncWindow::closeEvent(QCloseEvent* event) {
    emit defaultModeChosen(defaultMode());
    QWidget::closeEvent(event);
}
