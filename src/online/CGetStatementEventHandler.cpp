/*
 * Passes statement callbacks on to the importer; an account id opens the statement to which the
 * entries after it belong.
 */
#include "CGetStatementEventHandler.h"

#include "FKOfxImporter.h"

int CGetStatementEventHandler::ProcessAcctId(const char* accountId) {
    m_importer.BeginStatement(accountId);
    return 0;
}

int CGetStatementEventHandler::ProcessTransaction(const char* date, const char* amount, const char* type,
                                                  const char* checkNumber, const char* name, const char* memo,
                                                  const char* fitId) {
    // The importer's result goes back unchanged as this callback's own.
    return m_importer.AddEntry(date, amount, type, checkNumber, name, memo, fitId);
}
