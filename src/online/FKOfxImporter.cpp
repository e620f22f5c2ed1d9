#include "FKOfxImporter.h"

#include "CGetStatementEventHandler.h"
#include "FKDAccount.h"
#include "Localized.h"
#include "ReadOnlyMemoryStream.h"
#include "ZuTransaction.h"

namespace {
FKProblem::Kind ProblemKind(int errorCode) {
    bool unreadable = errorCode == COfxClient::kMissing || errorCode == COfxClient::kMalformed;
    return unreadable ? FKProblem::Kind::unreadableFile : FKProblem::Kind::failed;
}

// The parser's or the bank's own text where there is one.
std::string ProblemText(const COfxClient& client) {
    const std::string& text = client.ErrorText();
    bool ownText = !text.empty() && text != localized(COfxClient::kDefaultErrorText);
    if (ownText || ProblemKind(client.ErrorCode()) != FKProblem::Kind::unreadableFile) return text;
    return localized(client.ErrorCode() == COfxClient::kMissing ? "The statement lacks a required element."
                                                                : "The file is not an OFX statement.");
}
} // namespace

int FKOfxImporter::ProcessFile(const std::string& path) {
    std::string bytes;
    if (!ReadImportFile(path, bytes)) return -1;
    if (bytes.empty()) {
        AddProblem(FKProblem::Kind::unreadableFile, nullptr, localized("The file is empty."));
        return -1;
    }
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
    if (client.GetStatement(stream, handler)) return 0;
    AddProblem(ProblemKind(client.ErrorCode()), nullptr, ProblemText(client));
    return client.ErrorCode();
}

void FKOfxImporter::ProcessOfxTransaction(const char* date, const char* amount, const char* type,
                                          const char* checkNumber, const char* name, const char* memo,
                                          const char* fitId) {
    FKImportExport::processOfxTransaction(m_account, m_fitIds, m_lookups, date, amount, type, checkNumber,
                                          name, memo, fitId);
}
