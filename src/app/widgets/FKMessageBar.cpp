/*
 * Stacks notice lines in a frame that is hidden while it has none. Each line carries its kind as a
 * dynamic property, and label() searches the child frames for that property, so no separate list
 * of lines has to be kept in step. showMessage either changes the text of the line found or builds
 * a new one.
 */
#include "FKMessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr const char* kKind = "messageKind";
}

FKMessageBar::FKMessageBar(QWidget* parent) : QFrame(parent), _lines(new QVBoxLayout(this)) {
    setObjectName("messageBar");
    _lines->setContentsMargins(0, 0, 0, 0);
    _lines->setSpacing(1);
    hide();
}

void FKMessageBar::showMessage(const QString& kind, const QString& text) {
    if (QLabel* shown = label(kind)) {
        shown->setText(text);
        return show();
    }
    auto* line = new QFrame(this);
    line->setProperty(kKind, kind);
    line->setFrameShape(QFrame::StyledPanel);
    line->setAutoFillBackground(true);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    line->setPalette(colours);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(10, 6, 6, 6);
    auto* icon = new QLabel(line);
    int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(side, side));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* message = new QLabel(text, line);
    // Named after the kind so that label() finds this label and not the icon's, which is a QLabel
    // in the same line.
    message->setObjectName(kind);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(message, 1);
    auto* close = new QToolButton(line);
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    layout->addWidget(close, 0, Qt::AlignTop);
    connect(close, &QToolButton::clicked, this, [this, line] {
        // deleteLater leaves the line a child of the bar for a while. Without its kind it can't be
        // found, so a new message of that kind gets a fresh line instead of one about to vanish.
        line->setProperty(kKind, QVariant());
        // Taken out of the layout at once, so that the count below is right: closing one of two
        // lines leaves 1 and the bar stays, closing the last leaves 0.
        _lines->removeWidget(line);
        line->deleteLater();
        if (_lines->count() == 0) hide();
    });
    _lines->addWidget(line);
    show();
}

QString FKMessageBar::message(const QString& kind) const {
    QLabel* shown = label(kind);
    // isHidden asks about the bar itself, so the text is also given while the window around it is
    // not yet shown.
    return shown && !isHidden() ? shown->text() : QString();
}

QLabel* FKMessageBar::label(const QString& kind) const {
    // QLabel is a QFrame too; searching direct children only keeps the labels inside the lines out
    // of the loop.
    for (QFrame* line : findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly))
        if (line->property(kKind) == kind) return line->findChild<QLabel*>(kind);
    return nullptr;
}
