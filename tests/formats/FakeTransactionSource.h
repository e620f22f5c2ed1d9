/*
 * Plays back a list of records in order, one per call, until a call returns 0 and leaves the
 * arguments untouched. Records from the constructor have kind 0; Add gives another kind and also
 * works after the end was reached.
 */
#pragma once

#include "CExporter.h"

#include <utility>
#include <vector>

// Hands an exporter the records it was given, with their kinds.
class FakeTransactionSource : public CExporter::MTransactionSource {
public:
    explicit FakeTransactionSource(std::vector<TRecord> records, int accountTypeIndex = 0)
        : _accountTypeIndex(accountTypeIndex) {
        for (TRecord& record : records)
            _records.emplace_back(std::move(record), 0);
    }

    void Add(const TRecord& record, int kind) { _records.emplace_back(record, kind); }

    int NextTransaction(TRecord& record, int& kind) override {
        if (_next == _records.size()) return 0;
        std::tie(record, kind) = _records[_next++];
        return 1;
    }
    int AccountTypeIndex() override { return _accountTypeIndex; }

private:
    std::vector<std::pair<TRecord, int>> _records;
    size_t _next = 0;
    int _accountTypeIndex;
};
