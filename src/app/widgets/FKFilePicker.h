#pragma once

#include "FKFileType.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class FKWorkInProgress;
class QFileDialog;
class QWidget;
class UserDefaults;

// The open and save dialogs of the imports and exports: Qt's own dialog, window-modal over `parent`,
// titled for what it does, large enough to show its columns whole, opened without a nested event loop
// in the folder last used for that type of file. `chosen` hears the path once, or nothing after
// Cancel; a dialog that goes without finishing drops it uncalled. Given the guard, the dialog holds it
// until it ends.
class FKFilePicker {
public:
    using Chosen = std::function<void(const std::optional<std::string>& path)>;

    // The name filter of the type; Qt matches it blind to case.
    static QString filter(FKFileType type);
    static QFileDialog* open(QWidget* parent, FKFileType type, UserDefaults& defaults,
                             FKWorkInProgress* guard, Chosen chosen);
    // The type's filter and all files, the type's extension added to a name without one.
    static QFileDialog* save(QWidget* parent, FKFileType type, UserDefaults& defaults,
                             FKWorkInProgress* guard, Chosen chosen);

private:
    static QFileDialog* show(QFileDialog* dialog, QWidget* parent, FKFileType type, UserDefaults& defaults,
                             FKWorkInProgress* guard, Chosen chosen);
};
