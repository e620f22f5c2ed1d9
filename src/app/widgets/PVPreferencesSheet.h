#pragma once

#include "PVSheet.h"

class PVPreferencesController;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFontDialog;
class QPushButton;

// The preferences sheet: the register's font, the second row colour, the import and export formats
// and the decimals. Every control edits the controller's copy; OK has the controller write them.
class PVPreferencesSheet : public PVSheet {
    Q_OBJECT
public:
    // The controller is not owned; the sheet becomes its panel.
    PVPreferencesSheet(QWidget* mainWindow, PVPreferencesController& controller);
    ~PVPreferencesSheet() override;

    void beginSheet() override;

    QPushButton* fontButton() const { return _fontButton; }
    QPushButton* colorButton() const { return _colorButton; }
    QComboBox* dateFormats() const { return _dateFormats; }
    QComboBox* numberFormats() const { return _numberFormats; }
    QCheckBox* decimals() const { return _decimals; }

private:
    void showFonts();
    void showColors();
    // The controls show the controller's values.
    void refresh();

    PVPreferencesController& _controller;
    QPushButton* _fontButton;
    QPushButton* _colorButton;
    QComboBox* _dateFormats;
    QComboBox* _numberFormats;
    QCheckBox* _decimals;
};
