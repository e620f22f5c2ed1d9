#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FKDTransaction;
class FKPreferencesCenter;
class FKReportDetailSheet;
class FKTransactionEditorOpener;
class FKWorkInProgress;
class QWidget;

// The alert and the detail sheet that the report and budget tabs both open on their window.
class FKReportSheets {
public:
    // Nothing is owned; `closed` runs whenever the detail sheet has closed.
    FKReportSheets(QWidget& page, FKWorkInProgress* guard, std::function<FKTransactionEditorOpener*()> opener,
                   std::function<void()> closed);
    // The detail sheet lives on the page's window, which may outlive the page.
    ~FKReportSheets();
    FKReportSheets(const FKReportSheets&) = delete;
    FKReportSheets& operator=(const FKReportSheets&) = delete;

    void whine(const std::string& message) const;
    void showDetail(const std::string& title,
                    const std::vector<std::shared_ptr<FKDTransaction>>& transactions);
    FKReportDetailSheet* detailSheet() const;
    FKWorkInProgress* guard() const { return _guard; }
    // The detail sheet's table follows these preferences; not owned.
    void setPreferences(FKPreferencesCenter* preferences) { _preferences = preferences; }

private:
    QWidget& _page;
    FKWorkInProgress* _guard;
    std::function<FKTransactionEditorOpener*()> _opener;
    std::function<void()> _closed;
    QPointer<FKReportDetailSheet> _detail;
    FKPreferencesCenter* _preferences = nullptr;
};
