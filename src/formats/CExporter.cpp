/*
 * Pulls records from a source one by one and hands the register transactions to the format's
 * ProcessTransaction, with a header before the first. The text gathers in memory and goes to the
 * file only when the loop ends without a failure.
 */
#include "CExporter.h"

namespace {
constexpr int kRegisterTransaction = 0;
}

int CExporter::Export(const std::string& path, MTransactionSource& source) {
    int result = m_ie.OpenOutputfile(path);
    TRecord record;
    int kind = 0;
    bool first = true;
    while (result == 0) {
        record.Clear();
        int next = source.NextTransaction(record, kind);
        if (next <= 0) {
            result = next;
            break;
        }
        if (kind != kRegisterTransaction) continue;
        if (first) result = WriteFileHeader(source.AccountTypeIndex());
        first = false;
        if (result == 0) result = ProcessTransaction(record);
    }
    return result != 0 ? result : m_ie.CloseOutputfile();
}

bool CExporter::WritesSplits(const TRecord& record) {
    return record.Status() != TRecord::kVoid && record.category == kSplitCategoryUID;
}

// An amount of -1000 with splits of -600 and -300 leaves -100.
int64_t CExporter::UnsplitAmount(const TRecord& record) {
    int64_t rest = record.amount;
    for (const SplitItem& split : record.splits)
        rest -= split.amount;
    return rest;
}
