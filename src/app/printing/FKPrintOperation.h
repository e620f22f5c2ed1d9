#pragma once

#include <QString>

#include <memory>

class FKPrintingView;
class FKWorkInProgress;
class QDateTime;
class QLocale;
class QPrintDialog;
class QPrinter;
class QWidget;

// A print from a menu: the shared printer made ready for a PDF file, the print dialog, the pages, and
// an alert when they could not be drawn; and the page setup that the next print follows.
class FKPrintOperation {
public:
    // The locale's paper (Letter in the United States and Canada, else A4) with margins of 72 points:
    // Qt starts at A4 with 10 mm margins everywhere.
    static void setUpPrinter(QPrinter& printer, const QLocale& locale);
    // "<Documents>/<name> <yyyy-MM-dd HHmm>.pdf": what was printed and when, so that two prints of a
    // day do not meet, made one file name without ":" (a title holds "Account:" and "12/18/26").
    static QString defaultOutputFile(const QString& name, const QDateTime& when);

    // Opens the print dialog for `view`, modal for `window`, holding `guard` until it ends, and prints
    // once it is accepted. Without a print server Qt offers the home folder as the file: the view's first
    // title line names the document and, for a print to a file, the file.
    static QPrintDialog* print(std::shared_ptr<const FKPrintingView> view, QPrinter& printer, QWidget* window,
                               FKWorkInProgress& guard);
    // Prints `view`; when its pages could not be drawn, says so in an alert on `window` that holds
    // `guard`. Whether it printed.
    static bool printOrAlert(const FKPrintingView& view, QPrinter& printer, QWidget* window,
                             FKWorkInProgress& guard);
    // Runs the page setup dialog to its end, holding `guard`: opened without a nested loop it did not
    // apply its settings.
    static void pageSetup(QPrinter& printer, QWidget* window, FKWorkInProgress& guard);
};
