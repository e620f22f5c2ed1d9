#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class FKReports;

// The rows of a report engine in named columns: "icon" (a category's icon), "name", and the amounts
// "amount" or "amountAsString", "budgetAmountForPeriodAsString", "budgetDifferenceAsString" (red when
// negative). Sorting by a column hands the sort to the engine, which calculates anew.
class FKReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `columns` are identifiers, `titles` their headers; the engine is not owned.
    FKReportTableModel(FKReports& reports, QStringList columns, QStringList titles,
                       QObject* parent = nullptr);

    void setColumns(QStringList columns, QStringList titles);
    const QStringList& columns() const { return _columns; }
    void setTitle(const QString& column, const QString& title);
    // The engine's rows changed.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    FKReports& _reports;
    QStringList _columns;
    QStringList _titles;
};
