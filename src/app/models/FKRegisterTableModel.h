#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTimer>

#include <memory>

class FKDAccount;
class FKDTransaction;
class FKRegister;
class FKTransactionDataSource;

// The register of one account: a row per transaction, the ten register columns by tag. The rows are
// a snapshot, changed only inside a reset; the changes of one user action (several notifications of
// the records and the balances) come to one reset when the event loop runs again. `data()` reads only
// records in memory.
class FKRegisterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        IdentifierRole = Qt::UserRole + 1, // the transaction's record identifier
        AmountRole,                        // a money column's amount as a double
    };

    // The register is not owned; it may be null, which shows no running balances.
    explicit FKRegisterTableModel(FKRegister* reg, QObject* parent = nullptr);
    ~FKRegisterTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // By the column's own key, stable; "date" keeps one day's rows in balance order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setAccount(const std::shared_ptr<FKDAccount>& account);
    // The words and the status (FKAccountAndFilter's codes) the rows must have.
    void setFilterString(const std::string& text);
    void setFilterStatus(int status);
    // Reads the account's transactions anew, as after an import.
    void updateTransactions();
    const std::shared_ptr<FKDAccount>& account() const;
    FKTransactionDataSource& dataSource() const;
    // Nothing for a row out of range.
    std::shared_ptr<FKDTransaction> transactionAt(int row) const;
    // -1 when no row shows the transaction.
    int rowOfIdentifier(qint64 identifier) const;
    // The row of each transaction in one pass over the rows, in the order asked; -1 for one not shown.
    QList<int> rowsOfIdentifiers(const QList<qint64>& identifiers) const;
    // The text a register column (by tag) shows of a transaction, for the columns of text; `reg` may be
    // null (no running balance).
    static QString displayText(FKDTransaction& transaction, int tag, const FKRegister* reg);

private:
    // Kept out of the header: Qt's moc cannot read the core's C++20 headers.
    struct Rows;

    void scheduleReload();
    void reload();

    std::unique_ptr<Rows> _rows;
    QTimer _reload;
};
