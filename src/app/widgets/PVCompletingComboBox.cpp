#include "PVCompletingComboBox.h"

#include "PVModelDataSource.h"
#include "QtText.h"

#include <QLineEdit>
#include <QSignalBlocker>

PVCompletingComboBox::PVCompletingComboBox(PVModelDataSource& dataSource, QWidget* parent)
    : QComboBox(parent), _dataSource(dataSource) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    reloadData();
    connect(lineEdit(), &QLineEdit::textEdited, this, &PVCompletingComboBox::complete);
}

void PVCompletingComboBox::reloadData() {
    QString text = currentText();
    QSignalBlocker blocker(this);
    clear();
    size_t count = _dataSource.numberOfItems(*this);
    for (size_t i = 0; i < count; ++i)
        addItem(toQString(_dataSource.objectValueAt(i).value_or(std::string())));
    setEditText(text);
}

// What follows the typed text in the completed value is selected, so that typing on replaces it; a value
// whose later part begins with the text ("Gro" of "Food:Groceries") replaces what was typed.
void PVCompletingComboBox::complete(const QString& typed) {
    // Deleting must not bring back what was just deleted.
    bool deleting = typed.size() <= _previous.size() && _previous.startsWith(typed);
    _previous = typed;
    if (deleting || typed.isEmpty()) return;
    QString completed = toQString(_dataSource.completedString(toStdString(typed)));
    qsizetype end = completed.indexOf(typed, 0, Qt::CaseInsensitive) + typed.size();
    if (completed.size() <= typed.size() || end < typed.size()) return;
    lineEdit()->setText(completed);
    lineEdit()->setSelection(int(end), int(completed.size() - end));
    _previous = completed.left(end);
}
