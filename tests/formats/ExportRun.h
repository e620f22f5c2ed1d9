#pragma once

#include "FakeAccounts.h"
#include "FakeTransactionSource.h"
#include "RecordBuilder.h"
#include "ScratchFolder.h"

#include <string>
#include <vector>

// An exporter on an in-memory account list, writing into a scratch folder.
template <class Exporter> struct ExportRun {
    ExportRun() { exporter.State().SetAccounts(&accounts); }

    RecordBuilder Transaction(uint32_t date, const CUID& type, int64_t amount) {
        return RecordBuilder(accounts, date, type, amount);
    }

    // Exports the records into the file "out" and gives its bytes; `result` gets the export's result.
    std::string Export(FakeTransactionSource source, int* result = nullptr) {
        int exported = exporter.Export(path, source);
        if (result) *result = exported;
        return ScratchFolder::readFile(path);
    }
    std::string Export(std::vector<TRecord> records) {
        return Export(FakeTransactionSource(std::move(records)));
    }

    FakeAccounts accounts;
    Exporter exporter;
    ScratchFolder folder;
    std::string path = folder.file("out");
};
