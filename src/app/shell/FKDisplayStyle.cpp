/*
 * Turns the stored display preferences into Qt values, with the system's general font and the
 * palette's alternating colours as fallbacks.
 */
#include "FKDisplayStyle.h"

#include "QtText.h"

#include <QFontDatabase>

QFont FKDisplayStyle::preferredFont(const FKDisplayPreferences& preferences) {
    QString family = toQString(preferences.fontName);
    QFont font = !family.isEmpty() && QFontDatabase::families().contains(family)
                     ? QFont(family)
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Set after either choice, so the preferred size also applies to the fallback system font.
    font.setPointSizeF(preferences.fontSize);
    return font;
}

std::pair<QColor, QColor> FKDisplayStyle::rowColors(const FKDisplayPreferences& preferences,
                                                    const QPalette& palette) {
    // Tests whether a colour is stored, not its value, so black counts as a choice.
    if (preferences.rowColor) return {QColor(Qt::white), QColor::fromRgba(*preferences.rowColor)};
    return {palette.color(QPalette::Base), palette.color(QPalette::AlternateBase)};
}
