/*
 * Restores windows to where they were left. placeOnce() gives a window a placement object as its
 * child and positions it from the stored frame, or centred when there is none. From then on the
 * event filter notes moves and resizes, and hiding the window or destroying the placement writes
 * the last frame to the defaults. Positions include the window manager's frame, sizes do not, so
 * place() converts between the two.
 */
#include "FKWindowPlacement.h"

#include "UserDefaults.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace {
// The frame's top left corner and the window's size, as stored.
std::optional<QRect> storedFrame(const UserDefaults& defaults, const std::string& key) {
    Value value = defaults.objectForKey(key);
    const Value::Array* numbers = value.array();
    // Anything but an array of four, or an empty size below, counts as nothing stored, and place()
    // centres the window instead.
    if (!numbers || numbers->size() != 4) return std::nullopt;
    auto at = [numbers](size_t i) { return static_cast<int>((*numbers)[i].intValue()); };
    QRect frame(at(0), at(1), at(2), at(3));
    if (frame.isEmpty()) return std::nullopt;
    return frame;
}

// The application's main window when it shows; the document's windows have no parent to tell it.
const QWidget* shownMainWindow() {
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(window) && window->isVisible()) return window;
    return nullptr;
}

// The window manager's decoration, as the main window has it; none before a window is framed.
QMargins decoration(const QWidget& window) {
    QRect frame = window.frameGeometry(), inner = window.geometry();
    // A frame starting at 100, 100 around contents starting at 104, 130 gives a left margin of 4
    // and a top margin of 30.
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}
} // namespace

// The object name becomes part of the key here, so it must be set before the window is placed; a
// later name is not followed.
FKWindowPlacement::FKWindowPlacement(QWidget& window, UserDefaults& defaults)
    : QObject(&window), _defaults(defaults), _key("FKWindowFrame " + window.objectName().toStdString()) {
    window.installEventFilter(this);
}

FKWindowPlacement::~FKWindowPlacement() {
    // When the window deletes its children it is itself partly destroyed, so store() works from
    // _seen and does not ask the window.
    store();
}

void FKWindowPlacement::placeOnce(QWidget& window) {
    placeOnce(window, UserDefaults::standardUserDefaults());
}

void FKWindowPlacement::placeOnce(QWidget& window, UserDefaults& defaults) {
    // The child object is itself the mark that the window has been placed, so a second call
    // changes nothing.
    if (!window.findChild<FKWindowPlacement*>(QString(), Qt::FindDirectChildrenOnly))
        (new FKWindowPlacement(window, defaults))->place(window, shownMainWindow());
}

void FKWindowPlacement::bringToFront(QWidget& window) {
    bringToFront(window, UserDefaults::standardUserDefaults());
}

void FKWindowPlacement::bringToFront(QWidget& window, UserDefaults& defaults) {
    placeOnce(window, defaults);
    window.show();
    window.raise();
    window.activateWindow();
}

QRect FKWindowPlacement::fitted(QRect frame, const QRect& screen) {
    // The size is cut first because std::clamp needs a lower bound no greater than the upper one.
    // On a screen 1000 wide starting at 0, a frame 1200 wide at 900 becomes 1000 wide, and its
    // left edge is clamped to 0.
    frame.setWidth(std::min(frame.width(), screen.width()));
    frame.setHeight(std::min(frame.height(), screen.height()));
    frame.moveLeft(std::clamp(frame.left(), screen.left(), screen.left() + screen.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), screen.top(), screen.top() + screen.height() - frame.height()));
    return frame;
}

// The window is not framed yet: it is given the main window's decoration to fit the screen with it.
void FKWindowPlacement::place(QWidget& window, const QWidget* mainWindow) {
    bool overMainWindow = mainWindow && mainWindow->isVisible();
    QMargins margins = overMainWindow ? decoration(*mainWindow) : QMargins();
    QRect screen = (overMainWindow ? mainWindow->screen() : window.screen())->availableGeometry();
    QRect frame;
    if (std::optional<QRect> stored = storedFrame(_defaults, _key)) {
        // With margins of 4 left, right and below and 30 above, a stored 400 by 300 is fitted as
        // 408 by 334; shrunkBy() below takes the margins off again.
        frame = QRect(stored->topLeft(), stored->size().grownBy(margins));
    } else {
        // The size the window will show at: its layout may ask for more.
        if (QLayout* layout = window.layout()) layout->activate();
        frame = QRect(QPoint(), window.size().expandedTo(window.minimumSize()).grownBy(margins));
        frame.moveCenter(overMainWindow ? mainWindow->frameGeometry().center() : screen.center());
    }
    frame = fitted(frame, screen);
    window.resize(frame.size().shrunkBy(margins));
    window.move(frame.topLeft());
}

// The filter is installed on the placed window alone, which makes the cast valid.
bool FKWindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        _seen = QRect(window->pos(), window->size());
        _stored = false;
        break;
    case QEvent::Hide:
        store();
        break;
    default:
        break;
    }
    return false;
}

void FKWindowPlacement::store() {
    // _stored starts true, so a window that got no move or resize writes nothing, and hiding
    // followed by destruction writes once.
    if (_stored || _seen.isEmpty()) return;
    // storedFrame() reads the four numbers back in this order.
    _defaults.setObject(Value::Array{_seen.x(), _seen.y(), _seen.width(), _seen.height()}, _key);
    _stored = true;
}
