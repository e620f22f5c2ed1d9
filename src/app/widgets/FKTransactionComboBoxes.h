#pragma once

#include <memory>

class PVCategoriesDataSource;
class PVClassesDataSource;
class PVCompletingComboBox;
class PVPayeesDataSource;
class QBoxLayout;
class QLabel;

// The payee, category and class combo boxes of a transaction's fields, each completing from its
// records' names. The boxes belong to the layouts' widgets; the names they complete from, to this.
class FKTransactionComboBoxes {
public:
    FKTransactionComboBoxes(QBoxLayout& payee, QBoxLayout& category, QBoxLayout& transactionClass);
    ~FKTransactionComboBoxes();
    FKTransactionComboBoxes(const FKTransactionComboBoxes&) = delete;
    FKTransactionComboBoxes& operator=(const FKTransactionComboBoxes&) = delete;

    // The labels beside the boxes name them to a screen reader.
    void setLabels(QLabel& payee, QLabel& category, QLabel& transactionClass) const;

    PVCompletingComboBox* payee() const { return _payee; }
    PVCompletingComboBox* category() const { return _category; }
    PVCompletingComboBox* transactionClass() const { return _class; }

private:
    std::unique_ptr<PVPayeesDataSource> _payees;
    std::unique_ptr<PVCategoriesDataSource> _categories;
    std::unique_ptr<PVClassesDataSource> _classes;
    PVCompletingComboBox* _payee;
    PVCompletingComboBox* _category;
    PVCompletingComboBox* _class;
};
