#pragma once

#include "Date.h"
#include "TextKeyedMap.h"
#include "ZuRecordClass.h"
#include "ZuSqliteReadAhead.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ZuSqlite;
struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement on a connection: 1-based parameter binding, stepping, and readers of
// the current row's columns by the index that selectIndexForProperty gives.
class ZuSqliteStatement {
public:
    // Prepares `sql`, which must hold exactly one statement (trailing blanks and comments are fine).
    // The statement keeps the connection open while it lives.
    ZuSqliteStatement(std::shared_ptr<ZuSqlite> database, const std::string& sql);
    ~ZuSqliteStatement();
    ZuSqliteStatement(const ZuSqliteStatement&) = delete;
    ZuSqliteStatement& operator=(const ZuSqliteStatement&) = delete;

    void bindInt(int value, int index);
    void bindInt64(int64_t value, int index);
    void bindDouble(double value, int index);
    void bindBool(bool value, int index);
    // Whether SQLite copies a bound text or blob, or reads it where it is: then the caller keeps it
    // unchanged until the statement is reset (a record's fields while the record is written).
    enum class Bytes { Copied, InPlace };
    // No value binds nothing: the parameter keeps its value, NULL on a fresh statement.
    void bindText(std::optional<std::string_view> value, int index, Bytes bytes = Bytes::Copied);
    // Whole seconds since the reference date, truncated toward zero.
    void bindDate(const std::optional<Date>& value, int index);
    void bindData(std::optional<std::span<const uint8_t>> value, int index, Bytes bytes = Bytes::Copied);

    void reset();
    // True when a row is available, false when the statement is done.
    bool step();
    // From the first step on, has the rows stepped on threads of their own (ZuSqliteReadAhead) by
    // `rangeSql`, which gives the rows of this statement whose identifiers lie between its two
    // parameters, each column taken out as `kinds` says (one per result column, Unread for the rest),
    // when this statement has no parameters and its connection reads a file outside any transaction;
    // else, or when those threads cannot read the file, the rows come as they would. Until the
    // statement is reset or done; meanwhile each column is read as its kind says.
    void readAhead(std::vector<ZuColumnKind> kinds, const std::string& rangeSql, int64_t lastIdentifier);
    int columnCount() const;
    // Every row, each as the text of its columns in order (NULL reads as "").
    std::vector<std::vector<std::string>> execute();
    // Column 0 of the first row; 0 when there is no row or no column.
    int executeSingleIntegerResult();

    // The records of every row, through the record class's identity map, in row order.
    template <ZuRecordClass R> std::vector<std::shared_ptr<R>> mapResults() { return mapRows<R>(true); }
    // The same, kept out of the identity map (records of the sync database).
    template <ZuRecordClass R> std::vector<std::shared_ptr<R>> mapResultsForSync() {
        return mapRows<R>(false);
    }

    // The 0-based index of the result column of that name, or -1 when there is none.
    int selectIndexForProperty(std::string_view name) const;
    // selectIndexForProperty of each name, found once per statement for the caller that `key` stands
    // for: a record class reads every row of a statement by the same columns.
    const std::vector<int>& columnIndexes(const void* key, std::span<const char* const> names);

    // Readers of the current row; index -1 and SQL NULL read as nothing, 0 or false.
    std::optional<std::string> textValue(int index) const;
    int intValue(int index) const;
    int64_t int64Value(int index) const;
    double doubleValue(int index) const;
    bool boolValue(int index) const;
    std::optional<Date> dateValue(int index) const;
    std::optional<std::vector<uint8_t>> dataValue(int index) const;
    // The text and the bytes without a copy, valid until the next step or reset.
    std::optional<std::string_view> textView(int index) const;
    std::optional<std::span<const uint8_t>> bytesView(int index) const;

private:
    friend class ZuSqlite;
    friend class ZuCachedStatement;

    template <ZuRecordClass R> std::vector<std::shared_ptr<R>> mapRows(bool remember) {
        std::vector<std::shared_ptr<R>> records;
        while (step())
            records.push_back(R::createWithStatement(*this, remember));
        return records;
    }
    bool isNull(int index) const;
    void startReadingAhead();
    bool stepAhead();
    void endReadingAhead();
    // Raises a bind's error.
    void checkBind(int resultCode) const;
    // Ready for the next use from the connection's statement cache: reset, parameters cleared.
    void recycle() noexcept;

    // Null while the statement waits in its connection's cache (the connection owns it then).
    std::shared_ptr<ZuSqlite> _database;
    sqlite3* _handle;
    sqlite3_stmt* _statement = nullptr;
    std::string _text;
    // Looked up for every column of every row read, by names that need no copy.
    TextKeyedMap<int> _selectMapping;
    const void* _indexesKey = nullptr;
    std::vector<int> _indexes;
    // The last step failed: finalize and reset repeat its error code, which was raised already.
    bool _stepFailed = false;
    // Asked for, until the first step.
    struct AheadRequest {
        std::vector<ZuColumnKind> kinds;
        std::string rangeSql;
        int64_t lastIdentifier = 0;
    };
    std::optional<AheadRequest> _aheadRequest;
    // While it lives, this statement stays on its first row, which holds writers off.
    std::unique_ptr<ZuSqliteReadAhead> _ahead;
};
