#include "FKOfxImporter.h"

#include "CGetStatementEventHandler.h"
#include "FKDAccount.h"
#include "ReadOnlyMemoryStream.h"
#include "ZuTransaction.h"

int FKOfxImporter::ProcessFile(const std::string& path) {
    std::string bytes;
    if (!CImporterExporter::ReadFile(path, bytes) || bytes.empty()) return -1;
    return ProcessBytes(bytes);
}

int FKOfxImporter::ProcessBytes(std::string_view bytes) {
    m_fitIds = FKImportExport::fitIdsOf(*m_account);
    m_lookups = {};
    ReadOnlyMemoryStream stream(bytes.data(), bytes.size());
    CGetStatementEventHandler handler(*this);
    COfxClient client;
    // One SQL transaction for the whole file: a statement of thousands of entries would otherwise
    // wait for the disk once per entry. A failed file still keeps what was filed before the failure.
    ZuTransaction transaction;
    return client.GetStatement(stream, handler) ? 0 : client.ErrorCode();
}

void FKOfxImporter::ProcessOfxTransaction(const char* date, const char* amount, const char* type,
                                          const char* checkNumber, const char* name, const char* memo,
                                          const char* fitId) {
    FKImportExport::processOfxTransaction(m_account, m_fitIds, m_lookups, date, amount, type, checkNumber,
                                          name, memo, fitId);
}
