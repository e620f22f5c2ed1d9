#include "FKImportController.h"

#include "CCSVImporter.h"
#include "CModelAccounts.h"
#include "CQIFImporter.h"
#include "CSelectImportAccountShim.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "Utf8Text.h"
#include "Windows1252.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>
#include <utility>

namespace {
constexpr int kCancelled = -128;

void applyFormats(CImporter& importer, const FKFileFormats& formats) {
    importer.State().SetDateFormat(formats.dateFormat);
    importer.State().SetNumberFormat(formats.numberFormat);
}
} // namespace

std::vector<FKAccountQuestion> FKImportController::prepareQif(const std::string& path,
                                                              const FKFileFormats& formats) {
    CModelAccounts accounts;
    CQIFImporter importer;
    importer.State().SetAccounts(&accounts);
    std::string bytes;
    bool readable = importer.ReadImportFile(path, bytes);
    Prepared& prepared = _prepared.emplace(Prepared{Format::Qif, path, formats, nullptr, readable,
                                                    Windows1252::toUtf8(bytes), importer.Problems()});
    std::vector<FKAccountQuestion> questions;
    if (!readable) return questions;
    if (!CQIFImporter::HasEmbeddedAccounts(prepared.text)) questions.push_back({});
    for (const std::string& name : importer.AccountsToAsk(prepared.text))
        questions.push_back({FKDAccount::sanitizeAccountName(name), nullptr, false});
    return questions;
}

std::vector<FKAccountQuestion> FKImportController::prepareCsv(const std::string& path,
                                                              const FKFileFormats& formats) {
    return prepareForOneAccount({Format::Csv, path, formats, nullptr, true, {}, {}});
}

std::vector<FKAccountQuestion> FKImportController::prepareOfx(const std::string& path,
                                                              ImporterFactory makeImporter) {
    return prepareForOneAccount({Format::Ofx, path, {}, std::move(makeImporter), true, {}, {}});
}

std::vector<FKAccountQuestion> FKImportController::prepareForOneAccount(Prepared prepared) {
    _prepared = std::move(prepared);
    return {FKAccountQuestion{}};
}

FKImportResult FKImportController::importPrepared(const std::vector<FKAccountQuestion>& answers) {
    if (!_prepared) throw InternalInconsistencyException("no import is prepared");
    Prepared prepared = std::move(*std::exchange(_prepared, std::nullopt));
    if (!prepared.readable) return {-1, std::move(prepared.problems)};
    bool cancelled = std::any_of(answers.begin(), answers.end(),
                                 [](const FKAccountQuestion& answer) { return !answer.account; });
    if (cancelled) return {};
    std::vector<FKAccountQuestion> made = answers;
    FKImportResult result;
    try {
        result = runImport([&] { return importFile(prepared, made); });
    } catch (...) {
        forgetMadeAccounts();
        _selected = nullptr;
        throw;
    }
    if (result.code != 0) forgetMadeAccounts();
    _madeAccounts.clear();
    // Once the views have heard of an account made for the file, and never one that went with it.
    if (auto selected = std::exchange(_selected, nullptr); selected && !selected->deleted())
        _document.selectAccount(selected);
    return result;
}

FKImportResult FKImportController::importQif(const std::string& path, const FKFileFormats& formats) {
    return askAndImport(prepareQif(path, formats));
}

FKImportResult FKImportController::importCsv(const std::string& path, const FKFileFormats& formats) {
    return askAndImport(prepareCsv(path, formats));
}

FKImportResult FKImportController::importOfx(const std::string& path, ImporterFactory makeImporter) {
    return askAndImport(prepareOfx(path, std::move(makeImporter)));
}

FKImportResult FKImportController::askAndImport(std::vector<FKAccountQuestion> questions) {
    if (!_chooser) throw InternalInconsistencyException("an import without a chooser cannot ask");
    for (FKAccountQuestion& question : questions) {
        if (!_chooser->createOrSelectAccount(question.proposedName) || !_chooser->account()) break;
        question.account = _chooser->account();
        question.createdNewAccount = _chooser->createdNewAccount();
    }
    return importPrepared(questions);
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

// The accounts that the answers name anew are made in the import's transaction, so that a refused or
// killed import leaves none of them; two answers naming one new account share it.
void FKImportController::makeNewAccounts(std::vector<FKAccountQuestion>& answers) {
    _madeAccounts.clear();
    std::unordered_map<std::string, FKDAccount::Pointer> byName;
    for (FKAccountQuestion& answer : answers) {
        if (!answer.account || !answer.account->newRecord()) continue;
        auto [made, isNew] =
            byName.try_emplace(Utf8Text::asciiLowercased(answer.account->name()), answer.account);
        if (isNew)
            _madeAccounts.push_back(answer.account);
        else
            answer.account = made->second;
    }
    FKDAccount::saveNewAccounts(_madeAccounts);
}

// An account made for a refused import left the file with the rollback: the views hear it go, and it
// leaves the identity maps with its category and transactions, as their row ids will be given again.
void FKImportController::forgetMadeAccounts() {
    for (const auto& account : std::exchange(_madeAccounts, {})) {
        if (account->newRecord()) continue; // its save failed: nothing of it reached the file
        if (auto category = account->category()) {
            category->deleteRecord();
            category->remove();
        }
        account->deleteRecord();
        account->remove();
    }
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

// One database transaction for the file and the accounts made for it: an exception rolls back the
// whole file, and so does a refused one. For OFX the importer reads the whole file before it writes;
// one transaction spares the disk a wait per entry.
FKImportResult FKImportController::importFile(const Prepared& prepared,
                                              std::vector<FKAccountQuestion>& answers) {
    ZuTransaction transaction;
    makeNewAccounts(answers);
    switch (prepared.format) {
    case Format::Qif:
        return finish(transaction, importQifFile(prepared, answers));
    case Format::Csv:
        return finish(transaction, importCsvFile(prepared, answers.at(0).account));
    case Format::Ofx:
        return finish(transaction, importOfxFile(prepared, answers.at(0).account));
    }
    throw InternalInconsistencyException("unknown import format");
}

FKImportResult FKImportController::importCsvFile(const Prepared& prepared,
                                                 const FKDAccount::Pointer& account) {
    CModelAccounts accounts;
    CCSVImporter importer;
    applyFormats(importer, prepared.formats);
    importer.State().SetAccounts(&accounts);
    importer.State().SetActiveAccount(accounts.Wrap(account));
    int result = importer.ProcessFile(prepared.path);
    account->save();
    _selected = account;
    return {result, importer.Problems(), importer.Skipped()};
}

FKImportResult FKImportController::importOfxFile(const Prepared& prepared,
                                                 const FKDAccount::Pointer& account) {
    std::unique_ptr<CImporter> importer = prepared.makeImporter(account);
    int result = importer->ProcessFile(prepared.path);
    _selected = account;
    return {result, importer->Problems(), importer->Skipped()};
}

FKImportResult FKImportController::importQifFile(const Prepared& prepared,
                                                 const std::vector<FKAccountQuestion>& answers) {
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
    _selected = chosen;
    for (const auto& account : FKDAccount::accounts())
        account->save();
    return {result, importer.Problems(), importer.Skipped()};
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
