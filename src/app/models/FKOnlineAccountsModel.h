#pragma once

#include <QAbstractTableModel>

#include <string>
#include <vector>

class FKAccountInfo;

// The account list of the online setup: the bank's accounts with the columns "type" (the document's
// name of the account type) and "number".
class FKOnlineAccountsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Type, Number };

    // The account type names by type index.
    explicit FKOnlineAccountsModel(std::vector<std::string> typeNames, QObject* parent = nullptr);
    ~FKOnlineAccountsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void reload(const std::vector<FKAccountInfo>& accounts);
    // The row of that account id, -1 when not shown.
    int rowOf(const std::string& accountId) const;
    std::string accountIdAt(int row) const;

private:
    std::vector<std::string> _typeNames;
    std::vector<FKAccountInfo> _accounts;
};
