#include "CGetStatementEventHandler.h"

#include "FKOfxImporter.h"

int CGetStatementEventHandler::ProcessAcctId(const char* accountId) {
    m_importer.SetAccountName(accountId, false);
    return 0;
}

int CGetStatementEventHandler::ProcessTransaction(const char* date, const char* amount, const char* type,
                                                  const char* checkNumber, const char* name, const char* memo,
                                                  const char* fitId) {
    m_importer.ProcessOfxTransaction(date, amount, type, checkNumber, name, memo, fitId);
    return 0;
}
