#pragma once

#include "FKDisplayPreferences.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <utility>

// The register's font and row colours, made from the display preferences.
class FKDisplayStyle {
public:
    // The chosen font when the system has that family, else the system font; at the chosen size.
    static QFont preferredFont(const FKDisplayPreferences& preferences);
    // White and the chosen colour, else the palette's alternating row colours.
    static std::pair<QColor, QColor> rowColors(const FKDisplayPreferences& preferences,
                                               const QPalette& palette);
};
