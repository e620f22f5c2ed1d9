#pragma once

#include "CImporter.h"
#include "CSelectImportAccountDlg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Imports a QIF file: account blocks, category and class lists, and transaction sections of the
// active account. Results beside 0 and -1: -2 a transaction, -3 a category, -4 a class not ended by
// "^" before the end of the data (an account block that is not is only logged). A transaction that
// cannot be read is skipped and counted (Skipped), the others are imported; a file none of whose
// transactions can be read gives -1. A failing file creates nothing: it is read once to check it
// before anything is created. Every failure and skipped record is also a problem (see Problems). The
// number format is the one in which all the file's amounts read (see GuessNumberFormat). A record
// of the payee "Opening Balance" that names its own account sets that account's beginning balance.
// The user is never asked during the import: the chooser's answers for unknown account names come
// before it (AccountsToAsk).
class CQIFImporter : public CImporter {
public:
    int ProcessBytes(std::string_view bytes) override;
    // Imports the file's text, already decoded to UTF-8.
    int ProcessText(const std::string& text);
    // Whether the text names its own accounts: an "!Account" line before its last line.
    static bool HasEmbeddedAccounts(const std::string& text);
    // The account names of the text's account blocks that name no existing account, each once
    // (ignoring ASCII case), in file order: what the chooser will be asked.
    std::vector<std::string> AccountsToAsk(const std::string& text);
    // The answers for account blocks that name no existing account.
    void SetAccountChooser(CSelectImportAccountDlg* chooser) { m_pAccountChooser = chooser; }
    // Makes the account of an account block active: the one answered for its name, else the existing
    // one of that name; an account created for the answer takes the block's balance when the file gives
    // it no transactions.
    int HandleNewAccountBlock(const std::string& name, std::optional<int64_t> balance);

private:
    // A category or class list.
    struct ListKind {
        size_t nameChars;
        CUID (CAccounts::*create)(std::string_view name);
        const char* incompleteMessage; // logged
        const char* incompleteText;    // the problem's
        int incompleteResult;
    };
    static const ListKind kCategoryList;
    static const ListKind kClassList;
    // The balance of an account block, for the new account that it names.
    struct BlockBalance {
        CAccount* account;
        int64_t balance;
        bool used; // the file gives the account transactions
    };
    struct AccountBlock {
        std::string name;
        std::optional<int64_t> balance;
        bool ended = false;
    };

    // A pass of the whole text: one that decides whether the file is refused and creates nothing, the
    // same again in full without logging, and the import.
    enum class Pass { deciding, checkingQuietly, importing };
    // The active account and account name that every pass starts from.
    struct Start {
        CAccount* account;
        std::string accountName;
    };

    // Back to the start for another pass, without the problems found so far.
    void Rewind(const Start& start);
    int ProcessPass(const std::string& text, Pass pass);
    // The number format in which the text's amounts read (NumberFormatGuess).
    static int GuessNumberFormat(const std::string& text, int userFormat);
    void KeepBlockBalance(CAccount& account, int64_t balance);
    void NoteActiveAccountUsed();
    void ApplyBlockBalances();
    int ProcessSections(const char* data);
    // The section that `header` opens. Given the data, a first line that is no header starts a Bank
    // section there.
    int ProcessSection(std::string_view header, const char*& cursor, const char* data);
    int ProcessAccountHeader(std::string_view header, const char* cursor);
    int ProcessBank(const char*& cursor);
    // The record whose first line is `first`, read afresh up to its "^" line from the cursor after it.
    int ProcessTransaction(std::string_view first, const char*& cursor, TRImport& record);
    bool SkipsFields() const;
    // Moves the cursor past the record's "^" line without reading its fields.
    int SkipTransaction(std::string_view first, const char*& cursor);
    // Logs `message` with the account name for its "%s".
    void Log(const char* message) const;
    // The failure of a record that the data ends in, which began at `start`.
    int IncompleteTransaction(const char* start);
    // Imports a record that was read, or sets the opening balance that it is.
    void ImportRecord(const TRImport& record);
    // Whether the record of these lines is the active account's opening balance.
    bool IsOpeningBalance(const std::vector<std::string_view>& lines) const;
    int ProcessField(std::string_view line, TRImport& record, bool& dated);
    // The problem of a record whose field line failed.
    void AddFieldProblem(std::string_view line);
    static void ProcessType(std::string_view text, TRImport& record);
    static void ProcessStatus(std::string_view text, TRImport& record);
    static void FinishTransaction(TRImport& record);
    int ProcessList(const char*& cursor, const ListKind& kind);
    // The block after an "!Account" line; without an N line it is named after the file.
    AccountBlock ReadAccountBlock(const char* cursor) const;
    void SaveActiveAccount();

    CSelectImportAccountDlg* m_pAccountChooser = nullptr;
    bool m_hasAccountBlocks = false;
    Pass m_pass = Pass::importing;
    bool m_fieldsSkipped = false;  // by this pass
    bool m_openingBalance = false; // the record being read
    int m_recordsRead = 0;
    std::vector<std::string_view> m_recordLines; // of the record being read, kept for its capacity
    std::vector<BlockBalance> m_blockBalances;
};
