#include "FKImportController.h"

#include "CCSVImporter.h"
#include "CModelAccounts.h"
#include "CQIFImporter.h"
#include "CSelectImportAccountShim.h"
#include "CTwinAccounts.h"
#include "FKDPayee.h"
#include "InternalInconsistencyException.h"
#include "Localized.h"
#include "Utf8Text.h"
#include "Windows1252.h"
#include "ZuChangeScope.h"
#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"
#include "ZuTransaction.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {
constexpr int kCancelled = -128;

void applyFormats(CImporter& importer, const FKFileFormats& formats) {
    importer.State().SetDateFormat(formats.dateFormat);
    importer.State().SetNumberFormat(formats.numberFormat);
}

// A file of ASCII alone, as most are, is its own UTF-8: its bytes are kept, not copied.
std::string utf8Of(std::string&& bytes) {
    bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? std::move(bytes) : Windows1252::toUtf8(bytes);
}

// The categories of the user's, without the accounts' own, which transfers go through.
int64_t userCategories() {
    return ZuSqlite::defaultDatabase()
        ->createStatement("SELECT count(*) FROM categories WHERE deleted = 0 AND identifier NOT IN "
                          "(SELECT category_id FROM accounts WHERE category_id IS NOT NULL)")
        ->executeSingleIntegerResult();
}

int64_t undeletedRows(const char* table) {
    return ZuSqlite::defaultDatabase()
        ->createStatement(fmt::format("SELECT count(*) FROM {} WHERE deleted = 0", table))
        ->executeSingleIntegerResult();
}

// A payee the import met for the first time reaches the payee list, with the last of its transactions
// memorised, as one typed in the editor does.
// The payees are read once: a name finder per payee would read the whole table for each.
int makePayees(const std::map<std::string, FKDTransaction::Pointer>& payees) {
    std::unordered_set<std::string> known;
    for (const auto& payee : FKDPayee::payees())
        known.insert(Utf8Text::asciiLowercased(payee->name()));
    int made = 0;
    for (const auto& [name, transaction] : payees) {
        if (known.contains(name)) continue;
        FKDPayee::create({{"name", transaction->payeeName()}})->memorize(transaction);
        ++made;
    }
    return made;
}

std::string counted(int count, const char* one, const char* many) {
    return fmt::format(fmt::runtime(localized(count == 1 ? one : many)), count);
}

std::string accountNames(const FKImportTally& tally) {
    constexpr size_t kNamesShown = 3;
    if (tally.imported.size() > kNamesShown)
        return fmt::format(fmt::runtime(localized("{} accounts")), tally.imported.size());
    std::string names;
    for (const auto& entry : tally.imported)
        names += (names.empty() ? "" : ", ") + entry.first;
    return names;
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
                                                    utf8Of(std::move(bytes)), importer.Problems()});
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
    if (cancelled) {
        FKImportResult result;
        result.cancelled = true;
        return result;
    }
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
    if (result.heldBack) _prepared = std::move(prepared);
    // Once the views have heard of an account made for the file, and never one that went with it.
    if (auto selected = std::exchange(_selected, nullptr); selected && !selected->deleted())
        _document.selectAccount(selected);
    return result;
}

FKImportResult FKImportController::importAgain(const std::vector<FKAccountQuestion>& answers) {
    if (!_prepared) throw InternalInconsistencyException("no import is held back");
    _prepared->importTwins = true;
    return importPrepared(answers);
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
    FKImportResult result = importPrepared(questions);
    if (!result.heldBack || !_chooser->importAgain(result.tally)) return result;
    return importAgain(questions);
}

std::optional<std::string> FKImportController::alertMessage(const FKImportResult& result) {
    if (result.code == 0 || result.code == kCancelled) return std::nullopt;
    std::string message = localized("Import could not complete because of an error.");
    if (!result.problems.empty()) message += "\n" + result.problems.front().description();
    return message;
}

std::string FKImportController::summaryMessage(const FKImportTally& tally) {
    std::string into;
    if (!tally.imported.empty())
        into = " " + fmt::format(fmt::runtime(localized("into {}")), accountNames(tally));
    return counted(tally.importedCount(), "{} transaction imported", "{} transactions imported") + into +
           "; " + fmt::format(fmt::runtime(localized("{} skipped (already there)")), tally.alreadyThere) +
           "; " + counted(tally.newCategories, "{} new category", "{} new categories") + ", " +
           counted(tally.newPayees, "{} new payee", "{} new payees") + ".";
}

std::string FKImportController::againQuestion(const FKImportTally& tally) {
    int count = tally.importedCount();
    const char* text = count == 1 ? "This transaction seems to be in {1} already. Import it again?"
                                  : "These {0} transactions seem to be in {1} already. Import them again?";
    return fmt::format(fmt::runtime(localized(text)), count, accountNames(tally));
}

std::optional<std::string> FKImportController::noticeMessage(const FKImportResult& result) {
    if (result.code != 0 || result.heldBack || result.cancelled) return std::nullopt;
    std::string message = summaryMessage(result.tally);
    auto add = [&](const std::string& line) { message += "\n" + line; };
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
    if (std::optional<FKImportResult> held = holdBack(prepared, answers)) return *held;
    ZuTransaction transaction;
    int64_t categories = userCategories();
    makeNewAccounts(answers);
    switch (prepared.format) {
    case Format::Qif:
        return finish(transaction, importQifFile(prepared, answers), categories);
    case Format::Csv:
        return finish(transaction, importCsvFile(prepared, answers.at(0).account), categories);
    case Format::Ofx:
        return finish(transaction, importOfxFile(prepared, answers.at(0).account), categories);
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
    FKImportResult result{importer.ProcessFile(prepared.path), importer.Problems(), importer.Skipped()};
    account->save();
    _selected = account;
    takeTally(accounts, result);
    return result;
}

FKImportResult FKImportController::importOfxFile(const Prepared& prepared,
                                                 const FKDAccount::Pointer& account) {
    int64_t payees = undeletedRows("payees");
    size_t held = account->transactions().size();
    std::unique_ptr<CImporter> importer = prepared.makeImporter(account);
    FKImportResult result{importer->ProcessFile(prepared.path), importer->Problems(), importer->Skipped()};
    _selected = account;
    if (size_t now = account->transactions().size(); now > held)
        result.tally.imported.emplace_back(account->name(), static_cast<int>(now - held));
    result.tally.alreadyThere = importer->AlreadyThere();
    result.tally.newPayees = static_cast<int>(undeletedRows("payees") - payees);
    return result;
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
    FKImportResult result{importer.ProcessText(prepared.text), importer.Problems(), importer.Skipped()};
    _selected = chosen;
    for (const auto& account : FKDAccount::accounts())
        account->save();
    takeTally(accounts, result);
    return result;
}

void FKImportController::takeTally(CModelAccounts& accounts, FKImportResult& result) {
    if (result.code != 0) return;
    result.tally = accounts.Tally();
    result.tally.newPayees = makePayees(accounts.PayeeTransactions());
}

// The look costs nothing in an empty account and ends at the first record the account lacks. A file
// with account blocks, or for a new account, has no one account to look in.
std::optional<FKImportResult> FKImportController::holdBack(const Prepared& prepared,
                                                           const std::vector<FKAccountQuestion>& answers) {
    if (prepared.importTwins || prepared.format == Format::Ofx) return std::nullopt;
    if (prepared.format == Format::Qif && CQIFImporter::HasEmbeddedAccounts(prepared.text))
        return std::nullopt;
    const FKDAccount::Pointer& account = answers.at(0).account;
    if (account->newRecord()) return std::nullopt;
    account->loadOwnTransactions();
    if (account->transactions().empty()) return std::nullopt;
    CTwinAccounts twins(account);
    CQIFImporter qif;
    CCSVImporter csv;
    CImporter& importer = prepared.format == Format::Qif ? static_cast<CImporter&>(qif) : csv;
    applyFormats(importer, prepared.formats);
    importer.State().SetAccounts(&twins);
    importer.State().SetActiveAccount(twins.Active());
    try {
        int code =
            prepared.format == Format::Qif ? qif.ProcessText(prepared.text) : csv.ProcessFile(prepared.path);
        if (code != 0 || twins.Twins() == 0) return std::nullopt;
    } catch (const CTwinAccounts::NewRecord&) {
        return std::nullopt;
    }
    FKImportResult held;
    held.heldBack = true;
    held.tally.imported.emplace_back(account->name(), twins.Twins());
    return held;
}

// A refused file leaves nothing behind: no transaction, and no category, class or account made for it.
FKImportResult FKImportController::finish(ZuTransaction& transaction, FKImportResult result,
                                          int64_t categoriesBefore) {
    if (result.code != 0) {
        transaction.rollback();
        return result;
    }
    result.tally.newCategories = static_cast<int>(userCategories() - categoriesBefore);
    _document.updateClassesAndCategories();
    transaction.commit();
    return result;
}
