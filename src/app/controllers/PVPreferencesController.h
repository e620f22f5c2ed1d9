#pragma once

#include "PVPanelController.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class UserDefaults;

// The preferences sheet: the register's font, the second row colour, the date and number formats of
// imports and exports, and whether amounts show cents. It edits copies of the user defaults; OK
// writes them and has the application apply them, Cancel writes nothing.
class PVPreferencesController : public PVPanelController {
public:
    static constexpr double kSystemFontSize = 13.0;
    // The date formats of imports and exports, by index.
    static constexpr int kDateFormatCount = 6;
    static constexpr int kNumberFormatCount = 2;

    struct Font {
        std::string name; // empty: the system font
        double size;
        bool operator==(const Font&) const = default;
    };

    // `updateForPrefs` applies the written defaults; `systemRowColor` (0xAARRGGBB) is offered while
    // no row colour is stored. The panel is not owned.
    PVPreferencesController(UserDefaults& defaults, std::function<void()> updateForPrefs,
                            uint32_t systemRowColor, PVPanelView* panel = nullptr);

    // Reads the defaults into the sheet's values, then shows it.
    void showPanel();
    void setupFromDefaults();
    void aboutToEnd(bool ok) override;

    // The font named so at the size, or the 13-point system font while either is missing.
    Font font() const;
    void setFont(const Font& font);
    const std::optional<std::string>& fontName() const { return _fontName; }
    double fontSize() const { return _fontSize; }
    const std::optional<uint32_t>& rowColor() const { return _rowColor; }
    void setRowColor(uint32_t color) { _rowColor = color; }
    int dateFormat() const { return _dateFormat; }
    void setDateFormat(int format) { _dateFormat = format; }
    int numberFormat() const { return _numberFormat; }
    void setNumberFormat(int format) { _numberFormat = format; }
    bool showDecimals() const { return _showDecimals; }
    void setShowDecimals(bool show) { _showDecimals = show; }

private:
    UserDefaults& _defaults;
    std::function<void()> _updateForPrefs;
    uint32_t _systemRowColor;
    bool _showDecimals = true;
    std::optional<uint32_t> _rowColor;
    std::optional<std::string> _fontName;
    double _fontSize = 0.0;
    int _dateFormat = 0;
    int _numberFormat = 0;
};
