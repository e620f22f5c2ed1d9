#pragma once

#include <QAbstractListModel>

#include <memory>

class FKDAccount;

// The accounts of the open database by name, blind to case, following every change to them.
class FKAccountsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FKAccountsModel(QObject* parent = nullptr);
    ~FKAccountsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Nothing for a row out of range.
    std::shared_ptr<FKDAccount> accountAt(int row) const;
    // -1 when the account is not listed.
    int rowOf(const std::shared_ptr<FKDAccount>& account) const;

private:
    // Kept out of the header: Qt's moc cannot read the core's C++20 headers.
    struct Rows;

    void arrayChanged();

    std::unique_ptr<Rows> _rows;
};
