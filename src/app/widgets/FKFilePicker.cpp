/*
 * Sets up Qt file dialogs for import and export and reports the chosen path through a callback.
 * open() and save() differ only in mode, title and filters; both end in show(), which adds what
 * they share: modality, size, starting folder, guard and the handler for the end. The call returns
 * while the dialog is still up, and the dialog deletes itself after it finishes, so the returned
 * pointer must not be kept beyond that.
 */
#include "FKFilePicker.h"

#include "FKDialogGuard.h"
#include "QtText.h"
#include "UserAction.h"

#include "UserDefaults.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace {
// The smallest size at which the dialog's name, size, type and date columns show whole.
constexpr QSize kDialogSize(900, 560);

const char* extension(FKFileType type) {
    switch (type) {
    case FKFileType::Qif:
        return "qif";
    case FKFileType::Ofx:
        return "ofx";
    // CSV leaves the switch for the return below, which also gives every path a value; there is no
    // default, so a compiler can warn when a new type is not listed.
    case FKFileType::Csv:
        break;
    }
    return "csv";
}

// QIF gives "FKLastFolder.qif". Import and export build the same key, so they share one folder for
// each type.
std::string folderKey(FKFileType type) {
    return std::string("FKLastFolder.") + extension(type);
}

// Qt gives the size, type and date columns widths made for short texts ("Qui...ent"): each folder read
// widens them to its texts.
void fitDetailColumns(QFileDialog* dialog) {
    // These are children that Qt makes inside its own dialog; if either is not found, the columns
    // just keep Qt's widths.
    auto* tree = dialog->findChild<QTreeView*>("treeView");
    auto* files = dialog->findChild<QFileSystemModel*>();
    if (!tree || !files) return;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, tree, [tree] {
        // Starts at 1 to leave the name column, 0, alone.
        for (int column = 1; column < tree->header()->count(); ++column)
            tree->resizeColumnToContents(column);
    });
}
} // namespace

QString FKFilePicker::filter(FKFileType type) {
    switch (type) {
    case FKFileType::Qif:
        return QFileDialog::tr("QIF files (*.qif)");
    case FKFileType::Ofx:
        return QFileDialog::tr("OFX files (*.ofx *.qfx)");
    case FKFileType::Csv:
        break;
    }
    return QFileDialog::tr("CSV files (*.csv)");
}

QFileDialog* FKFilePicker::open(QWidget* parent, FKFileType type, UserDefaults& defaults,
                                FKWorkInProgress* guard, Chosen chosen) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName("openFileDialog");
    dialog->setWindowTitle(QFileDialog::tr("Import %1 File").arg(QString(extension(type)).toUpper()));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(filter(type));
    return show(dialog, parent, type, defaults, guard, std::move(chosen));
}

QFileDialog* FKFilePicker::save(QWidget* parent, FKFileType type, UserDefaults& defaults,
                                FKWorkInProgress* guard, Chosen chosen) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName("saveFileDialog");
    dialog->setWindowTitle(QFileDialog::tr("Export %1").arg(QString(extension(type)).toUpper()));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({filter(type), QFileDialog::tr("All files (*)")});
    // A typed name "books" becomes "books.qif" for QIF; a name that has an extension keeps it.
    dialog->setDefaultSuffix(extension(type));
    return show(dialog, parent, type, defaults, guard, std::move(chosen));
}

QFileDialog* FKFilePicker::show(QFileDialog* dialog, QWidget* parent, FKFileType type, UserDefaults& defaults,
                                FKWorkInProgress* guard, Chosen chosen) {
    // Qt's own dialog: the same under every desktop, and reachable by the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    // Takes the larger value of each dimension: 640 by 480 grows to 900 by 560, while a larger
    // dialog keeps its size.
    dialog->resize(dialog->size().expandedTo(kDialogSize));
    // Must come after DontUseNativeDialog is set, as the tree it looks for belongs to Qt's own
    // dialog.
    fitDetailColumns(dialog);
    if (std::string folder = defaults.stringForKey(folderKey(type)); !folder.empty())
        dialog->setDirectory(toQString(folder));
    if (guard) FKDialogGuard::holdUntilFinished(*dialog, *guard);
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, parent, type, &defaults, chosen = std::move(chosen)](int result) {
            QStringList files = dialog->selectedFiles();
            std::optional<std::string> path;
            // After Cancel the path stays empty and the remembered folder is left alone.
            if (result == QDialog::Accepted && !files.isEmpty()) {
                path = toStdString(files.front());
                defaults.setObject(Value(toStdString(QFileInfo(files.front()).absolutePath())),
                                   folderKey(type));
            }
            // The dialog is still emitting its signal here, so it can only be deleted later, from
            // the event loop.
            dialog->deleteLater();
            // `chosen` and `path` are captured by reference, so this relies on the action being
            // run before the call returns.
            UserAction::run(parent, [&] { chosen(path); });
        },
        Qt::SingleShotConnection);
    dialog->open();
    return dialog;
}
