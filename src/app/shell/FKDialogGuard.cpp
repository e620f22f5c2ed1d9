#include "FKDialogGuard.h"

#include "FKWorkInProgress.h"

#include <QMessageBox>

#include <memory>

void FKDialogGuard::holdUntilFinished(QDialog& dialog, FKWorkInProgress& guard) {
    // The connection owns the scope: it ends with the first finished, or with the dialog.
    auto scope = std::make_shared<FKWorkInProgress::Scope>(guard);
    QObject::connect(
        &dialog, &QDialog::finished, &dialog, [scope]() mutable { scope.reset(); }, Qt::SingleShotConnection);
}

void FKDialogGuard::openAlert(QMessageBox* alert, FKWorkInProgress* guard) {
    alert->setAttribute(Qt::WA_DeleteOnClose);
    if (guard) holdUntilFinished(*alert, *guard);
    alert->open();
}
