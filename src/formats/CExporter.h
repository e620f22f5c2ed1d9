#pragma once

#include "CImporterExporter.h"
#include "TRecord.h"

#include <cstdint>
#include <string>

// The base of the file exporters: writes one transaction record at a time. Results: 0, -1 for a
// transaction the source cannot put into a record, or the system error number of the first failed
// write.
class CExporter {
public:
    // The transactions an export writes, in order.
    class MTransactionSource {
    public:
        virtual ~MTransactionSource() = default;
        // Gives the next transaction's kind (0 register transaction, 1 scheduled, 2 memorised
        // template) and, for a register transaction, fills `record` with it: 1, or 0 after the last,
        // or -1 when the record cannot hold the transaction (the source tells why).
        virtual int NextTransaction(TRecord& record, int& kind) = 0;
        // The type index of the exported transactions' account.
        virtual int AccountTypeIndex() = 0;
    };

    virtual ~CExporter() = default;

    virtual int ProcessTransaction(const TRecord& record) = 0;
    // Writes the source's register transactions to the file at `path`, replacing it once all are
    // written; templates are left out. A failed export writes nothing and leaves an existing file
    // unchanged.
    int Export(const std::string& path, MTransactionSource& source);

    CImporterExporter& State() { return m_ie; }

protected:
    // Written before the first transaction, when there is one.
    virtual int WriteFileHeader(int /*accountTypeIndex*/) { return 0; }

    // Whether the record's splits are written: it has splits and is not void.
    static bool WritesSplits(const TRecord& record);
    // The part of the amount that the record's splits leave uncovered.
    static int64_t UnsplitAmount(const TRecord& record);

    CImporterExporter m_ie;
};
