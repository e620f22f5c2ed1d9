#include "FKImportController.h"

#include "CCSVImporter.h"
#include "CModelAccounts.h"
#include "CQIFImporter.h"
#include "CSelectImportAccountShim.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "Windows1252.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>

namespace {
constexpr int kCancelled = -128;

void applyFormats(CImporter& importer, const FKFileFormats& formats) {
    importer.State().SetDateFormat(formats.dateFormat);
    importer.State().SetNumberFormat(formats.numberFormat);
}
} // namespace

FKImportResult FKImportController::importCsv(const std::string& path, const FKFileFormats& formats) {
    if (!_chooser.createOrSelectAccount("") || !_chooser.account()) return {};
    FKImportResult result = runImport([&] { return importCsvFile(path, formats); });
    if (result.code != 0 && _chooser.createdNewAccount()) removeUnusedAccount(_chooser.account());
    return result;
}

std::vector<FKAccountQuestion> FKImportController::prepareQif(const std::string& path,
                                                              const FKFileFormats& formats) {
    CModelAccounts accounts;
    CQIFImporter importer;
    importer.State().SetAccounts(&accounts);
    std::string bytes;
    bool readable = importer.ReadImportFile(path, bytes);
    PreparedQif& prepared = _preparedQif.emplace(
        PreparedQif{path, formats, readable, Windows1252::toUtf8(bytes), importer.Problems()});
    std::vector<FKAccountQuestion> questions;
    if (!readable) return questions;
    if (!CQIFImporter::HasEmbeddedAccounts(prepared.text)) questions.push_back({});
    for (const std::string& name : importer.AccountsToAsk(prepared.text))
        questions.push_back({FKDAccount::sanitizeAccountName(name), nullptr, false});
    return questions;
}

FKImportResult FKImportController::importPreparedQif(const std::vector<FKAccountQuestion>& answers) {
    if (!_preparedQif) throw InternalInconsistencyException("no QIF import is prepared");
    PreparedQif prepared = std::move(*std::exchange(_preparedQif, std::nullopt));
    if (!prepared.readable) return {-1, std::move(prepared.problems)};
    bool cancelled = std::any_of(answers.begin(), answers.end(),
                                 [](const FKAccountQuestion& answer) { return !answer.account; });
    if (cancelled) return {};
    FKImportResult result = runImport([&] { return importQifFile(prepared, answers); });
    if (result.code != 0) {
        for (const FKAccountQuestion& answer : answers) {
            if (answer.createdNewAccount) removeUnusedAccount(answer.account);
        }
    }
    return result;
}

FKImportResult FKImportController::importQif(const std::string& path, const FKFileFormats& formats) {
    std::vector<FKAccountQuestion> questions = prepareQif(path, formats);
    ask(questions);
    return importPreparedQif(questions);
}

void FKImportController::ask(std::vector<FKAccountQuestion>& questions) {
    for (FKAccountQuestion& question : questions) {
        if (!_chooser.createOrSelectAccount(question.proposedName) || !_chooser.account()) return;
        question.account = _chooser.account();
        question.createdNewAccount = _chooser.createdNewAccount();
    }
}

std::optional<std::string> FKImportController::alertMessage(const FKImportResult& result) {
    if (result.code == 0 || result.code == kCancelled) return std::nullopt;
    std::string message = localized("Import could not complete because of an error.");
    if (!result.problems.empty()) message += "\n" + result.problems.front().description();
    return message;
}

std::optional<std::string> FKImportController::noticeMessage(const FKImportResult& result) {
    if (result.code != 0) return std::nullopt;
    std::string message;
    auto add = [&](const std::string& line) { message += (message.empty() ? "" : "\n") + line; };
    if (const FKProblem* first = result.firstSkipped()) {
        add(fmt::format(
            fmt::runtime(localized(result.skipped == 1 ? "{} record could not be read and was skipped."
                                                       : "{} records could not be read and were skipped.")),
            result.skipped));
        add(first->description());
    }
    for (const FKProblem& problem : result.problems) {
        if (problem.kind == FKProblem::Kind::joinedSplits) add(problem.description());
    }
    if (message.empty()) return std::nullopt;
    return message;
}

// An account made for a refused import leaves with it, as the rest of the file does.
void FKImportController::removeUnusedAccount(const std::shared_ptr<FKDAccount>& account) {
    if (!account || !account->transactions().empty()) return;
    account->deleteAccount();
}

// The changes reach observers merged when the import ends, and the transactions are reloaded, also
// after an exception.
FKImportResult FKImportController::runImport(const std::function<FKImportResult()>& import) {
    FKImportResult result;
    try {
        ZuChangeScope changes;
        result = import();
    } catch (...) {
        _document.updateTransactions();
        throw;
    }
    _document.updateTransactions();
    return result;
}

// One database transaction for the file, as for QIF: an exception rolls back the whole file.
FKImportResult FKImportController::importCsvFile(const std::string& path, const FKFileFormats& formats) {
    ZuTransaction transaction;
    FKDAccount::Pointer account = _chooser.account();
    CModelAccounts accounts;
    CCSVImporter importer;
    applyFormats(importer, formats);
    importer.State().SetAccounts(&accounts);
    importer.State().SetActiveAccount(accounts.Wrap(account));
    int result = importer.ProcessFile(path);
    account->save();
    _document.selectAccount(account);
    return finish(transaction, {result, importer.Problems(), importer.Skipped()});
}

// An exception rolls back the whole file.
FKImportResult FKImportController::importQifFile(const PreparedQif& prepared,
                                                 const std::vector<FKAccountQuestion>& answers) {
    ZuTransaction transaction;
    CModelAccounts accounts;
    CQIFImporter importer;
    applyFormats(importer, prepared.formats);
    importer.State().SetAccounts(&accounts);
    importer.SetFile(prepared.path);
    CSelectImportAccountShim chooser(answers, accounts);
    importer.SetAccountChooser(&chooser);
    // The file's own account is the first question of a file without account blocks.
    FKDAccount::Pointer chosen;
    if (!CQIFImporter::HasEmbeddedAccounts(prepared.text)) {
        chosen = answers.at(0).account;
        importer.State().SetActiveAccount(accounts.Wrap(chosen));
    }
    int result = importer.ProcessText(prepared.text);
    if (chosen) _document.selectAccount(chosen);
    for (const auto& account : FKDAccount::accounts())
        account->save();
    return finish(transaction, {result, importer.Problems(), importer.Skipped()});
}

// A refused file leaves nothing behind: no transaction, and no category, class or account made for it.
FKImportResult FKImportController::finish(ZuTransaction& transaction, FKImportResult result) {
    if (result.code != 0) {
        transaction.rollback();
        return result;
    }
    _document.updateClassesAndCategories();
    transaction.commit();
    return result;
}
