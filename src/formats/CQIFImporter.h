#pragma once

#include "CImporter.h"
#include "CSelectImportAccountDlg.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Imports a QIF file: account blocks, category and class lists, and transaction sections of the
// active account. Results beside 0, -1 and -128: -2 a transaction, -3 a category, -4 a class not
// ended by "^" before the end of the data (an account block that is not is only logged). The first
// error of the file is its result; a record that fails is not imported, nor are the records of its
// section after it.
class CQIFImporter : public CImporter {
public:
    int ProcessBytes(std::string_view bytes) override;
    // Whether the file names its own accounts: an "!Account" line before its last line.
    bool HasEmbeddedAccounts(const std::string& path);
    // The chooser for account blocks that name no existing account.
    void SetAccountChooser(CSelectImportAccountDlg* chooser) { m_pAccountChooser = chooser; }
    // Makes the account of an account block active: the existing one of that name, else the one the
    // chooser gives; a new account takes the block's balance.
    int HandleNewAccountBlock(const std::string& name, std::optional<int64_t> balance);

private:
    // A category or class list.
    struct ListKind {
        size_t nameChars;
        CUID (CAccounts::*create)(std::string_view name);
        const char* incompleteMessage;
        int incompleteResult;
    };
    static const ListKind kCategoryList;
    static const ListKind kClassList;

    int ProcessSections(const char* data);
    // The section that `header` opens. Given the data, a first line that is no header starts a Bank
    // section there.
    int ProcessSection(std::string_view header, const char*& cursor, const char* data);
    int ProcessAccountHeader(const char* cursor);
    int ProcessBank(const char*& cursor);
    int ProcessTransaction(const char*& cursor, TRImport& record);
    int ProcessField(std::string_view line, TRImport& record, bool& dated);
    static void ProcessType(std::string_view text, TRImport& record);
    static void ProcessStatus(std::string_view text, TRImport& record);
    static void FinishTransaction(TRImport& record);
    int ProcessList(const char*& cursor, const ListKind& kind);
    void ProcessAccountBlock(const char* cursor, std::optional<int64_t>& balance);
    void SaveActiveAccount();

    CSelectImportAccountDlg* m_pAccountChooser = nullptr;
};
