#pragma once

#include <QAbstractTableModel>

#include <memory>
#include <vector>

class FKDFinancialInstitute;

// The bank chooser's one column: a snapshot of the institutes in the chooser's order, rows known by
// their directory number so that a selection survives a reload.
class FKBankListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Bank = std::shared_ptr<FKDFinancialInstitute>;

    explicit FKBankListModel(QObject* parent = nullptr);
    ~FKBankListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void reload(std::vector<Bank> banks);
    // Nothing past the end; -1 for a number not shown.
    Bank bankAt(int row) const;
    int rowOf(int iUid) const;

private:
    std::vector<Bank> _banks;
};
