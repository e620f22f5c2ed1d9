#pragma once

#include "FKWorkerPanelView.h"
#include "PVPanelController.h"
#include "PVSheet.h"

class FKPanelWorkerController;
class QAbstractItemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;

// The base of the sheets that follow a network job: a spinning bar and a status line under the
// sheet's own controls, OK (only while no job runs) and Cancel. Cancel, Escape and closing the window
// stop a running job and end the sheet as cancelled once the job's end has been handled; the event
// loop keeps turning meanwhile. The job's controller belongs to the subclass, which attaches it.
class FKWorkerSheet : public PVSheet, public FKWorkerPanelView {
    Q_OBJECT
public:
    explicit FKWorkerSheet(QWidget* mainWindow, FKWorkInProgress* guard = nullptr);

    // Ends the sheet, switches it in for another sheet and back.
    PVPanelController& panelController() { return _panelController; }
    QPushButton* okButton() const { return _okButton; }
    QLabel* statusLine() const { return _statusLine; }
    QProgressBar* progressBar() const { return _progressBar; }

    void workerStarted(const std::string& statusText) override;
    void workerDone(const std::string& statusText) override;

public slots:
    void reject() override;

protected:
    // Where the subclass puts its controls, above the bar.
    QVBoxLayout* contentLayout() const { return _content; }
    // Starts following the subclass's worker, which must outlive the sheet's use of it.
    void attachWorker(FKPanelWorkerController& worker);
    // A one-row-at-a-time table of the sheet's choices in its controls; a selection change updates OK.
    QTableView* addTable(QAbstractItemModel* model);
    // -1 without a selection.
    int selectedRow() const;
    void selectRow(int row);
    // OK is enabled only when no job runs and this holds: a sheet with a table needs a selected row.
    virtual bool canAccept() const { return !_table || selectedRow() >= 0; }
    // The choices the table lists, read again when a job starts and when it ends.
    virtual void reloadChoices() {}
    // OK's choice, handed over before the sheet ends.
    virtual void acceptChoice() {}
    void updateOkButton();
    void growToContent();
    bool working() const;

private:
    void accept() override;

    PVPanelController _panelController;
    FKPanelWorkerController* _worker = nullptr;
    QVBoxLayout* _content;
    QTableView* _table = nullptr;
    QProgressBar* _progressBar;
    QLabel* _statusLine;
    QPushButton* _okButton;
};
