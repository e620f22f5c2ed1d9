#pragma once

#include "COfxClient.h"

class FKOfxImporter;

// Hands each statement and entry of a statement file to the importer, which files them once the
// whole file has been read. A file import is never cancelled, and the end date and balance of a file
// are not kept.
class CGetStatementEventHandler : public COfxClient::MGetStatementEventHandler {
public:
    explicit CGetStatementEventHandler(FKOfxImporter& importer) : m_importer(importer) {}
    virtual ~CGetStatementEventHandler() = default;

    bool Progress(unsigned short) override { return true; }
    int ProcessAcctId(const char* accountId) override;
    int ProcessTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                           const char* name, const char* memo, const char* fitId) override;
    int ProcessDtEnd(const char*) override { return 0; }
    int ProcessBalAmt(const char*) override { return 0; }

private:
    FKOfxImporter& m_importer;
};
