#pragma once

#include <memory>
#include <string>

class FKDPayee;

// One payee name of a payee report, whether or not a payee record of that name exists.
class FKReportPayee {
public:
    // Keeps the payee record of that name, if there is one.
    explicit FKReportPayee(std::string name);

    const std::string& name() const { return _name; }
    const std::string& fullName() const { return _name; }
    // The payee record's monthly budget; 0.0 without a record.
    double budgetAmount() const;
    // Makes the payee record when there is none; saves it.
    void setBudgetAmount(double amount);

private:
    std::string _name;
    std::shared_ptr<FKDPayee> _payee;
};
