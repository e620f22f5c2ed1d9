#pragma once

#include "CExporter.h"
#include "PVDateRange.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class FKDAccount;
class ZuSqliteStatement;

// The register transactions of one saved account, or those of a date range, read straight from the
// file's rows in the order of the account's transaction list: the records that the list of its
// transactions gives, without building a data-model record of each transaction and split first. Rows
// are what the file holds: changes of held records that are not saved yet are not seen.
class FKAccountRowSource : public CExporter::MTransactionSource {
public:
    // `failure` takes the reason when a transaction cannot be put into a record.
    FKAccountRowSource(const FKDAccount& account, std::optional<PVDateRange> range,
                       std::optional<std::string>& failure);
    ~FKAccountRowSource() override;

    int NextTransaction(TRecord& record, int& kind) override;
    int AccountTypeIndex() override { return _typeIndex; }

private:
    struct Split {
        int index;
        double amount;
        int64_t category;
        int64_t splitClass;
        std::string memo;
    };
    struct Type {
        CUID uid;
        bool checkType;
    };

    bool Wanted() const;
    void ReadSplits(int64_t transaction);
    std::optional<double> UnfitAmount() const;
    void Fill(TRecord& record);
    // The record's date; none for one it cannot hold.
    std::optional<uint32_t> PalmDate(double date);
    const CUID& CategoryUid(int64_t identifier);
    const CUID& ClassUid(int64_t identifier);
    const Type& TypeOf(int64_t identifier);

    std::unique_ptr<ZuSqliteStatement> _transactions;
    std::unique_ptr<ZuSqliteStatement> _splitRows;
    bool _splitRowWaits;        // _splitRows stands on a row that no transaction took yet
    std::vector<Split> _splits; // the current transaction's
    std::optional<PVDateRange> _range;
    int _typeIndex;
    std::optional<std::string>& _failure;
    // Each look-up once per export: a file holds few of each, and a local date costs a time zone
    // conversion.
    std::unordered_map<int64_t, CUID> _categories;
    std::unordered_map<int64_t, CUID> _classes;
    std::unordered_map<int64_t, Type> _types;
    std::unordered_map<uint64_t, std::optional<uint32_t>> _dates; // by the date's bits, which hash at no cost
};
