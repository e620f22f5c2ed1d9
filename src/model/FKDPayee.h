#pragma once

#include "FKDPayeeGenerated.h"

#include <string>
#include <vector>

class FKDCategory;
class FKDClass;
class FKDSplit;
class FKDTransactionType;

// The rules of payees: the other party of a transaction, with a memorised transaction (kind 2, no
// account) that fills in new transactions for that payee.
class FKDPayee : public FKDPayeeGenerated {
public:
    using FKDPayeeGenerated::FKDPayeeGenerated;

    // The first undeleted payee of that name, else a new one, saved only when asked; nullptr for an
    // empty name.
    static Pointer findOrCreateByName(const std::string& name, bool save = false);
    static Pointer createUntitledPayee();

    void postCreate(const Value::Dictionary& initialValues) override;
    // Replaces the memorised transaction with a copy of the transaction's values and splits, and
    // saves the payee. The transaction must be this payee's, by the finders' name match.
    void memorize(const std::shared_ptr<FKDTransaction>& transaction);

    double amount() const;
    std::shared_ptr<FKDCategory> category() const;
    std::shared_ptr<FKDClass> payeeClass() const;
    std::shared_ptr<FKDTransactionType> type() const;
    std::string memo() const;
    std::vector<std::shared_ptr<FKDSplit>> splits() const;
    int compare(const std::string& text) const;
};
