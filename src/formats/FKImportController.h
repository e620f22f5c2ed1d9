#pragma once

#include "CImporter.h"
#include "FKAccountChooser.h"
#include "FKAccountQuestion.h"
#include "FKDAccount.h"
#include "FKFileFormats.h"
#include "FKImportDocument.h"
#include "FKImportResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The user's road into the QIF, CSV and OFX imports, once the file is chosen: asks for the account
// where the format needs one and runs the importer in one change scope, so that observers hear of the
// import once, merged. Every question is asked before the import begins, never while a database
// transaction is open, so the run never waits for the user. Results are the importers' (0, -1, -128,
// -2 to -4, or the OFX client's codes) with their problems; an exception of the model passes on after
// the held-back changes are delivered and the transactions reloaded.
class CModelAccounts;
class ZuTransaction;

class FKImportController {
public:
    // Formats cannot link the OFX importer: its maker is handed in, for the chosen account.
    using ImporterFactory = std::function<std::unique_ptr<CImporter>(FKDAccount::Pointer)>;

    // For the stepwise road only, where the caller answers the questions.
    explicit FKImportController(FKImportDocument& document) : _document(document) {}
    FKImportController(FKImportDocument& document, FKAccountChooser& chooser)
        : _document(document), _chooser(&chooser) {}

    // An import in steps, so that a sheet can ask between them. A QIF file is read and gives the
    // questions to answer: the file's own account first when it has no account blocks, then one for
    // each block that names no existing account. A CSV or OFX file gives its one question, the file's
    // account, proposing the empty name.
    std::vector<FKAccountQuestion> prepareQif(const std::string& path, const FKFileFormats& formats);
    std::vector<FKAccountQuestion> prepareCsv(const std::string& path, const FKFileFormats& formats);
    std::vector<FKAccountQuestion> prepareOfx(const std::string& path, ImporterFactory makeImporter);
    // Imports the prepared file with the answers, in one database transaction. A question without an
    // account (Cancel) imports nothing and gives 0. A QIF or CSV file whose every record its account
    // holds already is held back (nothing imported, `heldBack`) and stays prepared for `importAgain`.
    FKImportResult importPrepared(const std::vector<FKAccountQuestion>& answers);
    // Imports the held-back file all the same.
    FKImportResult importAgain(const std::vector<FKAccountQuestion>& answers);

    // Both steps, with the chooser answering each question in turn.
    FKImportResult importQif(const std::string& path, const FKFileFormats& formats);
    FKImportResult importCsv(const std::string& path, const FKFileFormats& formats);
    FKImportResult importOfx(const std::string& path, ImporterFactory makeImporter);

    // The alert to show after an import that ended so, if any: the failure and its first problem.
    static std::optional<std::string> alertMessage(const FKImportResult& result);
    // What to tell after an import that succeeded: what it brought, then the records it skipped (how
    // many, and the first one) or whose splits it joined (each such record).
    static std::optional<std::string> noticeMessage(const FKImportResult& result);
    // What an import brought: "9 transactions imported into Checking; 0 skipped (already there); 2 new
    // categories, 3 new payees."
    static std::string summaryMessage(const FKImportTally& tally);
    // The question before importing a held-back file again.
    static std::string againQuestion(const FKImportTally& tally);

private:
    enum class Format { Qif, Csv, Ofx };

    // A file waiting for its answers; a QIF file read and looked over.
    struct Prepared {
        Format format;
        std::string path;
        FKFileFormats formats;
        ImporterFactory makeImporter;
        bool readable = true;
        std::string text; // decoded
        std::vector<FKProblem> problems;
        bool importTwins = false; // the user chose to import records the account holds already
    };

    // The file's own account is the one question.
    std::vector<FKAccountQuestion> prepareForOneAccount(Prepared prepared);
    FKImportResult importFile(const Prepared& prepared, std::vector<FKAccountQuestion>& answers);
    FKImportResult importCsvFile(const Prepared& prepared, const FKDAccount::Pointer& account);
    FKImportResult importQifFile(const Prepared& prepared, const std::vector<FKAccountQuestion>& answers);
    FKImportResult importOfxFile(const Prepared& prepared, const FKDAccount::Pointer& account);
    // The chooser's answer to each question in turn, up to the first Cancel; then the import.
    FKImportResult askAndImport(std::vector<FKAccountQuestion> questions);
    // Runs the import in one change scope.
    FKImportResult runImport(const std::function<FKImportResult()>& import);
    // The model's count of a QIF or CSV import, with its new payees made.
    static void takeTally(CModelAccounts& accounts, FKImportResult& result);
    // A file for one account whose every record the account holds already is held back, unless the
    // user chose to import it again: nothing is written.
    static std::optional<FKImportResult> holdBack(const Prepared& prepared,
                                                  const std::vector<FKAccountQuestion>& answers);
    // Commits a successful import, rolls back any other.
    FKImportResult finish(ZuTransaction& transaction, FKImportResult result, int64_t categoriesBefore);
    void makeNewAccounts(std::vector<FKAccountQuestion>& answers);
    void forgetMadeAccounts();

    FKImportDocument& _document;
    FKAccountChooser* _chooser = nullptr;
    std::optional<Prepared> _prepared;
    // The accounts that the running import made for its answers, and the one it selects at its end.
    std::vector<FKDAccount::Pointer> _madeAccounts;
    FKDAccount::Pointer _selected;
};
