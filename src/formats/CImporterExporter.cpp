#include "CImporterExporter.h"

#include "AmountText.h"
#include "AtomicFile.h"
#include "DateText.h"
#include "FormatText.h"
#include "FormatsLog.h"
#include "Windows1252.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {
uint64_t Word(const CUID& uid) {
    uint64_t word;
    std::memcpy(&word, uid.data(), sizeof word);
    return word;
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || IsLineEnd(c);
}

// `text` without leading and trailing blanks, tabs, CRs and LFs, unless nothing would remain.
std::string_view Trimmed(std::string_view text) {
    if (!text.empty() && !IsTrimmed(text.front()) && !IsTrimmed(text.back())) return text;
    auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
    if (first == text.end()) return text;
    auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
    return std::string_view(first, last);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int ReadAll(int fd, std::string& bytes) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    if (info.st_size > kMaxImportFileBytes) return EFBIG;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n == 0) break;
        if (n < 0 && errno != EINTR) return errno;
        if (n > 0) done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return 0;
}
} // namespace

// Room for a large file at once: the system gives a page only where it is first written, whereas a
// buffer that grows step by step copies what it holds at each step, a tenth of a large export's time.
int CImporterExporter::OpenOutputfile(const std::string& path) {
    constexpr size_t kOutputRoom = 16 << 20;
    m_outputPath = path;
    m_output.clear();
    m_output.reserve(kOutputRoom);
    return 0;
}

// ASCII, most of an exported file, reads the same in Windows-1252 and needs no conversion.
int CImporterExporter::WriteString(std::string_view text) {
    if (!m_outputPath) return EBADF;
    if (IsAscii(text))
        m_output += text;
    else
        m_output += Windows1252::fromUtf8(text);
    return 0;
}

int CImporterExporter::CloseOutputfile() {
    if (!m_outputPath) return EBADF;
    std::string path = *std::exchange(m_outputPath, std::nullopt);
    std::string bytes = std::exchange(m_output, std::string());
    try {
        AtomicFile::writeKeepingMode(path, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
        return 0;
    } catch (const std::system_error& error) {
        return error.code().value();
    }
}

int CImporterExporter::ReadFile(const std::string& path, std::string& bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd == -1) return errno;
    int error = ReadAll(fd, bytes);
    close(fd);
    return error;
}

const char* CImporterExporter::GetNextLine(const char* cursor, std::string_view& line) {
    do {
        // The C library's scan for the line's end takes a few bytes at a time, which pays even for
        // the short lines of a QIF file.
        const char* end = cursor + std::strcspn(cursor, "\r\n");
        line = Trimmed(Utf8Prefix(std::string_view(cursor, static_cast<size_t>(end - cursor)), kLineChars));
        if (IsLineEnd(*end) && IsLineEnd(*++end)) ++end;
        cursor = end;
    } while (line.empty() && *cursor != '\0');
    return cursor;
}

const char* CImporterExporter::GetNextLine(const char* cursor, std::string& line) {
    std::string_view view;
    cursor = GetNextLine(cursor, view);
    line.assign(view);
    return cursor;
}

bool CImporterExporter::IsNumeric(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int64_t CImporterExporter::GetRealValue(const CUID& type, int64_t amount) {
    return IsDebitType(type) ? -amount : amount;
}

std::string CImporterExporter::GetNumberString(int64_t amount) const {
    return SValue64ToStrNoGlobals(amount, DecimalChar());
}

const std::string& CImporterExporter::GetDateString(uint32_t date) const {
    constexpr uint32_t kSecondsPerDay = 86400;
    auto [it, added] = m_dayTexts.try_emplace(date / kSecondsPerDay);
    if (added) it->second = WriteDateText(date, m_dateFormat);
    return it->second;
}

const std::string& CImporterExporter::GetCategoryClassName(const CUID& category,
                                                           const CUID& transactionClass) const {
    static const std::string kNone;
    if (!m_pAccounts) {
        LogCheckFailed("m_pAccounts != NULL", __FILE__, __LINE__);
        return kNone;
    }
    auto [it, added] = m_categoryClassNames.try_emplace({Word(category), Word(transactionClass)});
    if (!added) return it->second;
    std::string text = category == kSplitCategoryUID ? "" : m_pAccounts->GetCategoryFullName(category);
    std::string className = m_pAccounts->GetClassName(transactionClass);
    it->second = className.empty() ? text : text + "/" + className;
    return it->second;
}
