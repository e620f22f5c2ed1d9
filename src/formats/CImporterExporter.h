#pragma once

#include "CAccount.h"
#include "CAccounts.h"
#include "CUID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// The state that importers and exporters share, and the text rules of all formats. Text inside is
// UTF-8; files are Windows-1252, converted only where they are read and written.
class CImporterExporter {
public:
    void SetAccounts(CAccounts* accounts) { m_pAccounts = accounts; }
    CAccounts* Accounts() const { return m_pAccounts; }
    void SetActiveAccount(CAccount* account) { m_pActiveAccount = account; }
    CAccount* ActiveAccount() const { return m_pActiveAccount; }
    // 0 to 5 (see DateText.h); 1 when constructed.
    void SetDateFormat(int dateFormat) {
        m_dateFormat = dateFormat;
        m_dayTexts.clear();
    }
    int DateFormat() const { return m_dateFormat; }
    // 0: decimal character "." and thousands character ","; any other: "," and ".".
    void SetNumberFormat(int numberFormat) { m_numberFormat = numberFormat; }
    int NumberFormat() const { return m_numberFormat; }
    char DecimalChar() const { return m_numberFormat == 0 ? '.' : ','; }
    char ThousandsChar() const { return m_numberFormat == 0 ? ',' : '.'; }

    // Starts an output file at `path`; nothing is on disk until it is closed.
    int OpenOutputfile(const std::string& path);
    // Adds UTF-8 `text` to the output file as Windows-1252: 0, or EBADF when none is open.
    int WriteString(std::string_view text);
    // Replaces the file at `path` (mode 0600) with what was written, atomically: 0 or the system error
    // number. A failure leaves an existing file unchanged.
    int CloseOutputfile();

    // The whole file's bytes: 0, else the system error number, EFBIG for a file of more than
    // kMaxImportFileBytes (refused before anything is read).
    static int ReadFile(const std::string& path, std::string& bytes);
    // The next line after `cursor` that is not empty: at most kLineChars characters of it, without
    // leading and trailing blanks and tabs unless nothing else is on it. CR, LF or a pair of them end
    // a line. Gives the cursor after that line; `line` is empty at the end of the data. The view is
    // of the data itself.
    static const char* GetNextLine(const char* cursor, std::string_view& line);
    static const char* GetNextLine(const char* cursor, std::string& line);
    static bool IsNumeric(std::string_view text);
    static bool IsDebitType(const CUID& type) { return (type[6] & 0x80) != 0; }
    static bool IsCheckType(const CUID& type) { return (type[6] & 0x40) != 0; }
    // The amount negated for a debit type.
    static int64_t GetRealValue(const CUID& type, int64_t amount);

    std::string GetNumberString(int64_t amount) const;
    const std::string& GetDateString(uint32_t date) const;
    // "category/class", "category" or "/class"; the split category stands for no category. Each pair's
    // text is made once, as the categories and classes do not change while a file is written.
    const std::string& GetCategoryClassName(const CUID& category, const CUID& transactionClass) const;

private:
    std::optional<std::string> m_outputPath; // none when no output file is open
    std::string m_output;
    CAccounts* m_pAccounts = nullptr;
    CAccount* m_pActiveAccount = nullptr;
    int m_dateFormat = 1;
    int m_numberFormat = 0;
    // Transactions share their days: each day's text is written once per export.
    mutable std::unordered_map<uint32_t, std::string> m_dayTexts;
    // By the two uids as numbers.
    struct UidPairHash {
        size_t operator()(const std::pair<uint64_t, uint64_t>& uids) const {
            return std::hash<uint64_t>()(uids.first * 0x9E3779B97F4A7C15ULL ^ uids.second);
        }
    };
    mutable std::unordered_map<std::pair<uint64_t, uint64_t>, std::string, UidPairHash> m_categoryClassNames;
};
