#pragma once

#include "FKAccountChooser.h"
#include "FKAccountQuestion.h"
#include "FKFileFormats.h"
#include "FKImportDocument.h"
#include "FKImportResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The user's road into the QIF and CSV imports, once the file is chosen: asks for the account where
// the format needs one and runs the importer in one change scope, so that observers hear of the
// import once, merged. Every question is asked before the import begins, never while a database
// transaction is open. Results are the importers' (0, -1, -128, -2 to -4) with their problems; an
// exception of the model passes on after the held-back changes are delivered and the transactions
// reloaded.
class ZuTransaction;

class FKImportController {
public:
    FKImportController(FKImportDocument& document, FKAccountChooser& chooser)
        : _document(document), _chooser(chooser) {}

    // Cancelling the account chooser imports nothing and gives 0.
    FKImportResult importCsv(const std::string& path, const FKFileFormats& formats);

    // A QIF import in steps, so that a sheet can ask between them: reads the file and gives the
    // questions to answer, the file's own account first when it has no account blocks, then one for
    // each block that names no existing account.
    std::vector<FKAccountQuestion> prepareQif(const std::string& path, const FKFileFormats& formats);
    // Imports the prepared file with the answers, in one database transaction. A question without an
    // account (Cancel) imports nothing and gives 0.
    FKImportResult importPreparedQif(const std::vector<FKAccountQuestion>& answers);
    // Both steps, with the chooser answering each question in turn.
    FKImportResult importQif(const std::string& path, const FKFileFormats& formats);

    // The alert to show after an import that ended so, if any: the failure and its first problem.
    static std::optional<std::string> alertMessage(const FKImportResult& result);
    // What to tell after an import that succeeded but skipped records (how many, and the first one)
    // or joined splits (each such record).
    static std::optional<std::string> noticeMessage(const FKImportResult& result);

private:
    // A QIF file read and looked over, waiting for its answers.
    struct PreparedQif {
        std::string path;
        FKFileFormats formats;
        bool readable = false;
        std::string text; // decoded
        std::vector<FKProblem> problems;
    };

    FKImportResult importCsvFile(const std::string& path, const FKFileFormats& formats);
    FKImportResult importQifFile(const PreparedQif& prepared, const std::vector<FKAccountQuestion>& answers);
    // The chooser's answer to each question in turn, up to the first Cancel.
    void ask(std::vector<FKAccountQuestion>& questions);
    // Runs the import in one change scope.
    FKImportResult runImport(const std::function<FKImportResult()>& import);
    // Commits a successful import, rolls back any other.
    FKImportResult finish(ZuTransaction& transaction, FKImportResult result);
    void removeUnusedAccount(const std::shared_ptr<FKDAccount>& account);

    FKImportDocument& _document;
    FKAccountChooser& _chooser;
    std::optional<PreparedQif> _preparedQif;
};
