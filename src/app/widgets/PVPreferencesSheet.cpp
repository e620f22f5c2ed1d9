/*
 * Edits the preferences held by a controller through a small form. Values travel to the controls
 * in refresh and back through one setter per control as soon as the user changes something. The
 * combo boxes pass their item index as the value, so the order of their items is part of the
 * contract with the controller. Font and colour come from dialogs that open without blocking and
 * answer later by signal, after which refresh updates the buttons.
 */
#include "PVPreferencesSheet.h"

#include "PVPreferencesController.h"
#include "QtText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An empty name stands for the system's general font; the chosen size applies in both cases.
QFont fontOf(const PVPreferencesController::Font& chosen) {
    QFont font = chosen.name.empty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                     : QFont(toQString(chosen.name));
    font.setPointSizeF(chosen.size);
    return font;
}

QIcon swatch(const QColor& color) {
    QPixmap pixmap(32, 14);
    pixmap.fill(color);
    return QIcon(pixmap);
}
} // namespace

PVPreferencesSheet::PVPreferencesSheet(QWidget* mainWindow, PVPreferencesController& controller)
    : PVSheet(mainWindow, &controller), _controller(controller), _fontButton(new QPushButton(this)),
      _colorButton(new QPushButton(tr("Choose…"), this)), _dateFormats(new QComboBox(this)),
      _numberFormats(new QComboBox(this)), _decimals(new QCheckBox(tr("Show decimals"), this)) {
    setObjectName("preferencesPanel");
    setWindowTitle(tr("Preferences"));
    // Paired with the destructor, which takes the panel away again.
    controller.setPanel(this);
    // In the order of the date format table of imports and exports.
    _dateFormats->addItems(
        {tr("M/D/YY"), tr("M/D/YYYY"), tr("D/M/YY"), tr("D/M/YYYY"), tr("YY/M/D"), tr("YYYY/M/D")});
    _numberFormats->addItems({tr("1,234.56"), tr("1.234,56")});
    auto* form = new QFormLayout;
    form->addRow(tr("Register font:"), _fontButton);
    form->addRow(tr("Row color:"), _colorButton);
    form->addRow(tr("Date format (imported and exported files):"), _dateFormats);
    form->addRow(tr("Number format:"), _numberFormats);
    form->addRow(QString(), _decimals);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(makeButtonBox());

    connect(_fontButton, &QPushButton::clicked, this, &PVPreferencesSheet::showFonts);
    connect(_colorButton, &QPushButton::clicked, this, &PVPreferencesSheet::showColors);
    // `activated` reports only the user's choices, so setting the index in refresh does not come
    // back to the controller.
    connect(_dateFormats, &QComboBox::activated, this,
            [this](int index) { _controller.setDateFormat(index); });
    connect(_numberFormats, &QComboBox::activated, this,
            [this](int index) { _controller.setNumberFormat(index); });
    // `toggled` also fires when refresh sets the box, but then it only hands the controller the
    // value it has just given.
    connect(_decimals, &QCheckBox::toggled, this, [this](bool on) { _controller.setShowDecimals(on); });
}

// The controller outlives the sheet, which its parent window may delete first.
PVPreferencesSheet::~PVPreferencesSheet() {
    _controller.setPanel(nullptr);
}

// Refreshed before it is shown, so a reopened sheet shows the controller's values and not what the
// controls last held.
void PVPreferencesSheet::beginSheet() {
    refresh();
    PVSheet::beginSheet();
}

void PVPreferencesSheet::refresh() {
    QFont font = fontOf(_controller.font());
    // The size is cut to a whole number for the label only: 12.5 reads as 12, while the controller
    // keeps the fraction.
    _fontButton->setText(tr("%1 - %2").arg(font.family()).arg(static_cast<int>(font.pointSizeF())));
    // No row colour is shown as opaque white.
    _colorButton->setIcon(swatch(QColor::fromRgba(_controller.rowColor().value_or(0xFFFFFFFF))));
    _dateFormats->setCurrentIndex(_controller.dateFormat());
    _numberFormats->setCurrentIndex(_controller.numberFormat());
    _decimals->setChecked(_controller.showDecimals());
}

void PVPreferencesSheet::showFonts() {
    auto* dialog = new QFontDialog(fontOf(_controller.font()), this);
    dialog->setObjectName("fontDialog");
    // The dialog deletes itself once closed; until then the sheet is its parent and would take it
    // along.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFontDialog::fontSelected, this, [this](const QFont& font) {
        // Just the family and the size are passed on; weight and style from the dialog are not.
        _controller.setFont({toStdString(font.family()), font.pointSizeF()});
        refresh();
    });
    dialog->open();
}

void PVPreferencesSheet::showColors() {
    auto* dialog = new QColorDialog(QColor::fromRgba(_controller.rowColor().value_or(0xFFFFFFFF)), this);
    dialog->setObjectName("colorDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Sent only when the dialog is accepted, so cancelling leaves the controller's colour alone.
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& color) {
        _controller.setRowColor(color.rgba());
        refresh();
    });
    dialog->open();
}
