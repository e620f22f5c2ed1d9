/*
 * Moves the preferences between the user defaults and the copies the sheet edits. Showing the
 * panel loads the copies first, the setters change only those copies, and aboutToEnd writes them
 * back on OK before it calls the hook that applies them.
 */
#include "PVPreferencesController.h"

#include "FKColorText.h"
#include "FKMoneyFormatter.h"
#include "UserDefaults.h"

namespace {
constexpr const char* kFontNameKey = "fontName";
constexpr const char* kFontSizeKey = "fontSize";
constexpr const char* kRowColorKey = "rowColor";
constexpr const char* kDateFormatKey = "dateFormat";
} // namespace

PVPreferencesController::PVPreferencesController(UserDefaults& defaults, std::function<void()> updateForPrefs,
                                                 uint32_t systemRowColor, PVPanelView* panel)
    : PVPanelController(panel), _defaults(defaults), _updateForPrefs(std::move(updateForPrefs)),
      _systemRowColor(systemRowColor) {}

void PVPreferencesController::showPanel() {
    setupFromDefaults();
    PVPanelController::showPanel();
}

// A key without a value leaves the sheet's value as it is; the row colour offers the system's.
void PVPreferencesController::setupFromDefaults() {
    // A value of another type counts as missing, so the copy keeps what an earlier opening left in
    // it.
    if (Value name = _defaults.objectForKey(kFontNameKey); name.string()) _fontName = *name.string();
    if (Value size = _defaults.objectForKey(kFontSizeKey); size.isNumber()) _fontSize = size.doubleValue();
    // Replaced on every load: without a stored colour, one picked earlier and then cancelled gives
    // way to the system's.
    _rowColor = FKColorText::colorForKey(_defaults, kRowColorKey).value_or(_systemRowColor);
    if (Value format = _defaults.objectForKey(kDateFormatKey); format.isNumber())
        _dateFormat = static_cast<int>(format.intValue());
    if (Value format = _defaults.objectForKey(FKMoneyFormatter::kNumberFormatKey); format.isNumber())
        _numberFormat = static_cast<int>(format.intValue());
    if (Value show = _defaults.objectForKey(FKMoneyFormatter::kShowDecimalsKey); !show.isNull())
        _showDecimals = show.boolValue();
}

void PVPreferencesController::aboutToEnd(bool ok) {
    if (!ok) return;
    // An unset name is not written, while the size is written even as 0, which font() treats as
    // missing.
    if (_fontName) _defaults.setObject(*_fontName, kFontNameKey);
    _defaults.setObject(_fontSize, kFontSizeKey);
    if (_rowColor) FKColorText::setColor(_defaults, *_rowColor, kRowColorKey);
    _defaults.setObject(_dateFormat, kDateFormatKey);
    _defaults.setObject(_numberFormat, FKMoneyFormatter::kNumberFormatKey);
    _defaults.setObject(_showDecimals, FKMoneyFormatter::kShowDecimalsKey);
    // Runs last, so that it finds all the values above already written.
    if (_updateForPrefs) _updateForPrefs();
}

PVPreferencesController::Font PVPreferencesController::font() const {
    // Both parts are needed: a name with size 0 gives {"", 13.0}, not the named font at 13 points.
    if (_fontName && !_fontName->empty() && _fontSize != 0) return {*_fontName, _fontSize};
    return {"", kSystemFontSize};
}

void PVPreferencesController::setFont(const Font& font) {
    _fontName = font.name;
    _fontSize = font.size;
}
