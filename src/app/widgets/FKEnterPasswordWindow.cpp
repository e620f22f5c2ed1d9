/*
 * Builds the password prompt and links it to its controller in both directions. OK, Cancel, Esc
 * and the close box end in accept() or reject(), which only call the controller; the controller
 * gets the window as its view and can fill the user list, read the fields, and show or hide the
 * window. Nothing here checks a password or closes the dialog by itself.
 */
#include "FKEnterPasswordWindow.h"

#include "FKEnterPasswordController.h"
#include "FKOkAlert.h"
#include "QtText.h"
#include "UserAction.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

FKEnterPasswordWindow::FKEnterPasswordWindow(FKPasswordHost& host, QWidget* parent)
    : QDialog(parent), _users(new QComboBox), _password(new QLineEdit),
      _controller(std::make_unique<FKEnterPasswordController>(host, *this)) {
    setObjectName("enterPassword");
    setWindowTitle(tr("Enter Password"));
    setWindowModality(Qt::ApplicationModal);
    _users->setObjectName("users");
    _users->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    _password->setObjectName("password");
    _password->setEchoMode(QLineEdit::Password);
    _password->setMinimumWidth(220);

    auto* intro = new QLabel(tr("This database has a password: enter it to open the database."));
    auto* form = new QFormLayout;
    form->addRow(tr("User:"), _users);
    form->addRow(tr("Password:"), _password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &FKEnterPasswordWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FKEnterPasswordWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The window follows its layout's size hint and can't be resized by hand, so a longer user
    // title widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FKEnterPasswordWindow::~FKEnterPasswordWindow() = default;

void FKEnterPasswordWindow::setUsers(const std::vector<Item>& items, size_t selected, bool enabled) {
    _users->clear();
    // The device id travels as the item's data; the row number is what selectedIndex() gives back,
    // so the items must keep the order of the list.
    for (const Item& item : items)
        _users->addItem(toQString(item.title), toQString(item.deviceId));
    _users->setCurrentIndex(static_cast<int>(selected));
    _users->setEnabled(enabled);
}

size_t FKEnterPasswordWindow::selectedIndex() const {
    // An empty list has the current index -1, which would become a huge size_t; it reads as 0, so
    // 0 doesn't prove that there is a user.
    return static_cast<size_t>(std::max(_users->currentIndex(), 0));
}

std::string FKEnterPasswordWindow::password() const {
    return toStdString(_password->text());
}

void FKEnterPasswordWindow::clearPassword() {
    _password->clear();
}

void FKEnterPasswordWindow::showWindow() {
    // The size must be final before the centring below, which reads rect(). On an available area
    // of 1920 by 1080 at the origin, a 300 by 200 window moves to 959 - 149 = 810 and 539 - 99 =
    // 440.
    adjustSize();
    if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    _password->setFocus();
}

void FKEnterPasswordWindow::hideWindow() {
    hide();
}

void FKEnterPasswordWindow::alert(const std::string& message) {
    FKOkAlert::open(this, message);
}

void FKEnterPasswordWindow::runAfter(double seconds, std::function<void()> task) {
    // Seconds become whole milliseconds, rounded: 1.5 gives 1500. The window is the timer's
    // context, so a task still waiting when the window is destroyed is dropped.
    QTimer::singleShot(static_cast<int>(std::lround(seconds * 1000)), this,
                       [this, task = std::move(task)] { UserAction::run(parentWidget(), task); });
}

// OK and Cancel go to the controller, which closes the window itself: it stays up after a wrong password.
void FKEnterPasswordWindow::accept() {
    UserAction::run(this, [this] { _controller->ok(); });
}

void FKEnterPasswordWindow::reject() {
    UserAction::run(this, [this] { _controller->cancel(); });
}
