/*
 * Takes a print from the menu command to paper or file. print() names the output and opens a
 * dialog without waiting; acceptance later leads to printOrAlert(), which draws the view and
 * reports failure. The caller's printer is changed in place by setUpPrinter(), the dialogs and the
 * file name, so settings carry over between prints. The guard is held while a dialog is open.
 */
#include "FKPrintOperation.h"

#include "Clock.h"
#include "DocumentsFolder.h"
#include "FKDialogGuard.h"
#include "FKPrintingView.h"
#include "FKWorkInProgress.h"
#include "QtText.h"
#include "SafePath.h"
#include "UserAction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {
constexpr double kMarginPoints = 72;

void alertFailure(QWidget* window, const QPrinter& printer, FKWorkInProgress& guard) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, QCoreApplication::applicationName(),
                        QCoreApplication::translate("FKPrintOperation", "The document could not be printed."),
                        QMessageBox::Ok, window);
    box->setObjectName("printFailedAlert");
    box->setTextFormat(Qt::PlainText);
    // A printer without an output file has no file name to tell about.
    if (!printer.outputFileName().isEmpty())
        box->setInformativeText(
            QCoreApplication::translate("FKPrintOperation", "The file \"%1\" could not be written.")
                .arg(printer.outputFileName()));
    FKDialogGuard::openAlert(box, &guard);
}
} // namespace

void FKPrintOperation::setUpPrinter(QPrinter& printer, const QLocale& locale) {
    bool letter = locale.territory() == QLocale::UnitedStates || locale.territory() == QLocale::Canada;
    printer.setPageLayout(QPageLayout(
        QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point));
}

QString FKPrintOperation::defaultOutputFile(const QString& name, const QDateTime& when) {
    // A slash would split the name into folders, so it becomes a dash, and the time is written
    // without a colon. "Account: Cash 12/18/26" printed on 18 December 2026 at 14:05 gives
    // "Account Cash 12-18-26 2026-12-18 1405" before SafePath and the ending are applied.
    QString file =
        QString(name).remove(':').replace('/', '-').simplified() + " " + when.toString("yyyy-MM-dd HHmm");
    return toQString(DocumentsFolder::path() + "/" + SafePath::component(toStdString(file)) + ".pdf");
}

QPrintDialog* FKPrintOperation::print(std::shared_ptr<const FKPrintingView> view, QPrinter& printer,
                                      QWidget* window, FKWorkInProgress& guard) {
    printer.setDocName(view->documentName());
    // Done before the dialog is made, so that it opens with this file. The time in the name is
    // that of opening the dialog, not of accepting it.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        printer.setOutputFileName(
            defaultOutputFile(view->documentName(),
                              QDateTime::fromSecsSinceEpoch(static_cast<qint64>(Clock::now().unixTime()))));
    auto* dialog = new QPrintDialog(&printer, window);
    dialog->setObjectName("printDialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    FKDialogGuard::holdUntilFinished(*dialog, guard);
    // The window may be destroyed before the dialog's answer is handled; a QPointer then turns
    // null instead of dangling.
    QPointer<QWidget> parent(window);
    // The view is captured as a shared pointer and lives as long as the dialog's connection. The
    // printer and the guard are captured by reference, so both have to outlive the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog, [view, &printer, parent, &guard] {
        UserAction::run(parent, [&] { printOrAlert(*view, printer, parent, guard); });
    });
    dialog->open();
    return dialog;
}

bool FKPrintOperation::printOrAlert(const FKPrintingView& view, QPrinter& printer, QWidget* window,
                                    FKWorkInProgress& guard) {
    if (view.print(printer)) return true;
    alertFailure(window, printer, guard);
    return false;
}

void FKPrintOperation::pageSetup(QPrinter& printer, QWidget* window, FKWorkInProgress& guard) {
    // exec() returns once the dialog is finished, so a local scope is enough to hold the guard for
    // that time.
    FKWorkInProgress::Scope busy(guard);
    QPageSetupDialog dialog(&printer, window);
    dialog.setObjectName("pageSetupDialog");
    dialog.exec();
}
