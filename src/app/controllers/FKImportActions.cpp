/*
 * Carries an import through callbacks: the file choice, its preparation into questions, an account
 * for each question, then the import and its message. A shared Run travels in the callbacks'
 * captures with the questions, the index of the next one and the guard's scope. The captures also
 * hold a bare pointer to this object, which must outlive pending answers.
 */
#include "FKImportActions.h"

#include "FKFileFormats.h"
#include "FKOfxImporter.h"
#include "Localized.h"
#include "Log.h"

#include <exception>

void FKImportActions::importFile(FKFileType type) {
    auto run = std::make_shared<Run>(Run{FKWorkInProgress::Scope(_guard), {}, 0});
    _view.chooseFile(type, [this, type, run](const std::optional<std::string>& path) {
        if (path) prepare(type, *path, run);
    });
}

void FKImportActions::prepare(FKFileType type, const std::string& path, const RunPointer& run) {
    FKFileFormats formats = FKFileFormats::fromUserDefaults(_defaults);
    switch (type) {
    case FKFileType::Qif:
        run->questions = _controller.prepareQif(path, formats);
        break;
    case FKFileType::Csv:
        run->questions = _controller.prepareCsv(path, formats);
        break;
    case FKFileType::Ofx:
        run->questions = _controller.prepareOfx(path, [](FKDAccount::Pointer account) {
            return std::make_unique<FKOfxImporter>(std::move(account));
        });
        break;
    }
    askNext(run);
}

void FKImportActions::askNext(const RunPointer& run) {
    // A file without questions gets here at once, with 0 == 0, and goes straight to the import.
    if (run->next == run->questions.size()) {
        runImport(run);
        return;
    }
    _view.chooseAccount(run->questions[run->next].proposedName,
                        [this, run](const std::shared_ptr<FKDAccount>& account, bool created) {
                            // The index moves on before askNext runs again: with two questions it
                            // goes 0, 1, 2, and the third call imports.
                            FKAccountQuestion& question = run->questions[run->next++];
                            question.account = account;
                            question.createdNewAccount = created;
                            // A Cancel goes to the import too, which then imports nothing.
                            if (account)
                                askNext(run);
                            else
                                runImport(run);
                        });
}

void FKImportActions::runImport(const RunPointer& run) {
    finishImport([this, run] {
        FKImportResult result = _controller.importPrepared(run->questions);
        // Asked from inside the import callback, so before finishImport passes the held-back
        // result to tell().
        if (result.heldBack) askAgain(run, result.tally);
        return result;
    });
}

void FKImportActions::askAgain(const RunPointer& run, const FKImportTally& tally) {
    // The captured run keeps the questions with their chosen accounts, so confirming imports
    // without asking for them again.
    _view.ask(FKImportController::againQuestion(tally), localized("Import"), localized("Don't Import"),
              [this, run] { finishImport([this, run] { return _controller.importAgain(run->questions); }); });
}

// The core has ended its change scope and reloaded before an exception reaches here.
void FKImportActions::finishImport(const std::function<FKImportResult()>& import) {
    FKImportResult result;
    try {
        result = import();
    } catch (const std::exception& e) {
        logWarning(std::string("The import failed: ") + e.what());
        _view.alert(localized("Import could not complete because of an error."));
        // Leaving here keeps tell() from reporting the default result that the failed import never
        // filled.
        return;
    }
    tell(result);
}

void FKImportActions::tell(const FKImportResult& result) {
    // An alert goes before a notice, and a result that yields neither shows nothing.
    if (auto message = FKImportController::alertMessage(result))
        _view.alert(*message);
    else if (auto notice = FKImportController::noticeMessage(result))
        _view.inform(*notice);
}
