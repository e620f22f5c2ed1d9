#include "FKFilePicker.h"

#include "FKDialogGuard.h"
#include "QtText.h"
#include "UserAction.h"

#include <QFileDialog>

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

QFileDialog* FKFilePicker::open(QWidget* parent, FKFileType type, FKWorkInProgress* guard, Chosen chosen) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName("openFileDialog");
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(filter(type));
    return show(dialog, parent, guard, std::move(chosen));
}

QFileDialog* FKFilePicker::save(QWidget* parent, FKFileType type, FKWorkInProgress* guard, Chosen chosen) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName("saveFileDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({filter(type), QFileDialog::tr("All files (*)")});
    dialog->setDefaultSuffix(type == FKFileType::Qif ? "qif" : type == FKFileType::Ofx ? "ofx" : "csv");
    return show(dialog, parent, guard, std::move(chosen));
}

QFileDialog* FKFilePicker::show(QFileDialog* dialog, QWidget* parent, FKWorkInProgress* guard,
                                Chosen chosen) {
    // Qt's own dialog: the same under every desktop, and reachable by the tests.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    if (guard) FKDialogGuard::holdUntilFinished(*dialog, *guard);
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [dialog, parent, chosen = std::move(chosen)](int result) {
            QStringList files = dialog->selectedFiles();
            std::optional<std::string> path;
            if (result == QDialog::Accepted && !files.isEmpty()) path = toStdString(files.front());
            dialog->deleteLater();
            UserAction::run(parent, [&] { chosen(path); });
        },
        Qt::SingleShotConnection);
    dialog->open();
    return dialog;
}
