/*
 * Opens plain alerts and one reusable detail sheet on behalf of a page. The first request for
 * details builds the sheet on the page's window and hands it the stored preferences; later
 * requests refill the same sheet while it exists. When the sheet finishes, its signal runs the
 * callback given at construction.
 */
#include "FKReportSheets.h"

#include "FKDialogGuard.h"
#include "FKReportDetailSheet.h"
#include "QtText.h"
#include "RVGeneralTableView.h"
#include "UserAction.h"

#include <QMessageBox>

FKReportSheets::FKReportSheets(QWidget& page, FKWorkInProgress* guard,
                               std::function<FKTransactionEditorOpener*()> opener,
                               std::function<void()> closed)
    : _page(page), _guard(guard), _opener(std::move(opener)), _closed(std::move(closed)) {}

FKReportSheets::~FKReportSheets() {
    // The window may have deleted the sheet already; the QPointer is null then, and deleting null
    // does nothing.
    delete _detail;
}

FKReportDetailSheet* FKReportSheets::detailSheet() const {
    return _detail;
}

void FKReportSheets::whine(const std::string& message) const {
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), toQString(message), QMessageBox::Ok, &_page);
    box->setObjectName("reportAlert");
    FKDialogGuard::openAlert(box, _guard);
}

void FKReportSheets::showDetail(const std::string& title,
                                const std::vector<std::shared_ptr<FKDTransaction>>& transactions) {
    if (!_detail) {
        _detail = new FKReportDetailSheet(_page.window(), _guard, _opener);
        // Preferences reach the sheet only as it is built, so setPreferences has to come before
        // the first showDetail.
        _detail->table()->setPreferences(_preferences);
        QObject::connect(_detail, &QDialog::finished, &_page,
                         [this] { UserAction::run(&_page, [this] { _closed(); }); });
    }
    _detail->showTransactions(toQString(title), transactions);
}
