/*
 * Prepares one SQL statement, binds its parameters, steps it and reads the columns of the current
 * row. Rows come from one of two sources: SQLite's own cursor or, when readAhead was asked for and
 * the first step found a row, the object in _ahead. The column readers pick the source by whether
 * _ahead is set. While it is set, the cursor stays on its first row, so the code that ends reading
 * ahead drops _ahead before it resets the cursor. _stepFailed carries a failed step over to reset
 * and the destructor, which would otherwise report the same error twice.
 */
#include "ZuSqliteStatement.h"

#include "InternalInconsistencyException.h"
#include "Log.h"
#include "ThrowIfSQLiteError.h"
#include "ZuSqlite.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace {
// True when `text` holds nothing but blanks, comments and semicolons, as SQLite reads it.
bool holdsNoStatement(sqlite3* handle, const std::string& text) {
    // SQLite prepares a lone semicolon or a comment as a null statement and moves `next` past it,
    // so the loop walks the text piece by piece: "; -- x" goes on after the semicolon with " --
    // x".
    const char* rest = text.c_str();
    while (*rest) {
        sqlite3_stmt* statement = nullptr;
        const char* next = nullptr;
        int resultCode = sqlite3_prepare_v2(handle, rest, -1, &statement, &next);
        sqlite3_finalize(statement);
        // An error counts as a statement, so that trailing text SQLite cannot parse is refused
        // too. `next == rest` ends a loop that would otherwise never advance.
        if (resultCode != SQLITE_OK || statement || next == rest) return false;
        rest = next;
    }
    return true;
}
} // namespace

// _handle is read from the member, since the parameter has been moved from by then; this needs
// _database declared before _handle.
ZuSqliteStatement::ZuSqliteStatement(std::shared_ptr<ZuSqlite> database, const std::string& sql)
    : _database(std::move(database)), _handle(_database ? _database->rawDatabaseHandle() : nullptr),
      _text(sql) {
    assertThat(_handle != nullptr, "rawDatabaseHandle != 0");
    sqlite3_stmt* prepared = nullptr;
    const char* tail = nullptr;
    ThrowIfSQLiteError(
        sqlite3_prepare_v2(_handle, sql.c_str(), static_cast<int>(sql.size()), &prepared, &tail), _handle);
    // The destructor does not run for a constructor that throws, so the guard owns the statement
    // until both checks below have passed.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(prepared, sqlite3_finalize);
    std::string unused(tail, sql.c_str() + sql.size());
    assertThat(holdsNoStatement(_handle, unused), fmt::format("unused sql text '{}' ignored", unused));
    // Empty or comment-only SQL prepares without an error but gives a null statement, which is
    // caught here.
    assertThat(prepared != nullptr, "unable to create statement");
    _statement = guard.release();
    int columns = sqlite3_column_count(_statement);
    for (int index = 0; index < columns; ++index) {
        // Of columns with the same name the last one wins: "SELECT 1 AS n, 2 AS n" maps n to index
        // 1.
        if (const char* name = sqlite3_column_name(_statement, index)) _selectMapping[name] = index;
    }
}

ZuSqliteStatement::~ZuSqliteStatement() {
    _ahead.reset();
    // Finalizing repeats the error of a failed step, hence the flag test below. The connection is
    // still open here, because _database is released only after this body.
    int resultCode = sqlite3_finalize(_statement);
    if (resultCode != SQLITE_OK && !_stepFailed)
        logWarning(fmt::format("finalizing '{}' failed: {}", _text, sqlite3_errstr(resultCode)));
}

// A record's save binds every column: the error's check stays out of the way of a bind that worked.
void ZuSqliteStatement::checkBind(int resultCode) const {
    if (resultCode != SQLITE_OK) [[unlikely]]
        ThrowIfSQLiteError(resultCode, _handle);
}

// SQLite keeps every integer in 64 bits; its 32-bit binder is one more call on the way.
void ZuSqliteStatement::bindInt(int value, int index) {
    checkBind(sqlite3_bind_int64(_statement, index, value));
}

void ZuSqliteStatement::bindInt64(int64_t value, int index) {
    checkBind(sqlite3_bind_int64(_statement, index, value));
}

void ZuSqliteStatement::bindDouble(double value, int index) {
    checkBind(sqlite3_bind_double(_statement, index, value));
}

void ZuSqliteStatement::bindBool(bool value, int index) {
    bindInt(value ? 1 : 0, index);
}

namespace {
sqlite3_destructor_type destructorFor(ZuSqliteStatement::Bytes bytes) {
    // SQLITE_STATIC makes SQLite keep the caller's pointer; SQLITE_TRANSIENT makes it copy the
    // bytes before the bind returns.
    return bytes == ZuSqliteStatement::Bytes::InPlace ? SQLITE_STATIC : SQLITE_TRANSIENT;
}
} // namespace

void ZuSqliteStatement::bindText(std::optional<std::string_view> value, int index, Bytes bytes) {
    // A value bound for an earlier run stays in place here: reset() keeps the parameters, and only
    // recycle() clears them.
    if (!value) return;
    checkBind(sqlite3_bind_text64(_statement, index, value->data(), value->size(), destructorFor(bytes),
                                  SQLITE_UTF8));
}

void ZuSqliteStatement::bindDate(const std::optional<Date>& value, int index) {
    if (!value) return;
    // The cast drops the fraction: 12.9 is stored as 12, and -12.9 as -12.
    bindInt64(static_cast<int64_t>(value->timeIntervalSinceReferenceDate()), index);
}

void ZuSqliteStatement::bindData(std::optional<std::span<const uint8_t>> value, int index, Bytes bytes) {
    if (!value) return;
    // An empty vector's data() may be null, which SQLite would bind as NULL.
    checkBind(value->empty() ? sqlite3_bind_zeroblob(_statement, index, 0)
                             : sqlite3_bind_blob64(_statement, index, value->data(), value->size(),
                                                   destructorFor(bytes)));
}

void ZuSqliteStatement::reset() {
    _aheadRequest.reset();
    _ahead.reset();
    int resultCode = sqlite3_reset(_statement);
    // sqlite3_reset returns the last step's error again. The exchange skips raising it a second
    // time and clears the flag, so that a failure of the next run counts afresh.
    if (!std::exchange(_stepFailed, false)) ThrowIfSQLiteError(resultCode, _handle);
}

bool ZuSqliteStatement::step() {
    if (_ahead) return stepAhead();
    int resultCode = sqlite3_step(_statement);
    if (resultCode == SQLITE_ROW) {
        // Reading ahead waits for this row, because the open read is what holds writers off. If it
        // starts, its own first row replaces this one, so no row comes twice; if not, this row
        // stands and stepping goes on as usual.
        if (_aheadRequest) startReadingAhead();
        return _ahead ? stepAhead() : true;
    }
    // Without a first row there is nothing to read ahead, and the request must not carry over to a
    // later run.
    _aheadRequest.reset();
    if (resultCode == SQLITE_DONE) return false;
    _stepFailed = true;
    ThrowIfSQLiteError(resultCode, _handle);
    return false;
}

void ZuSqliteStatement::readAhead(std::vector<ZuColumnKind> kinds, const std::string& rangeSql,
                                  int64_t lastIdentifier) {
    // The request carries no bound values, so a statement with parameters is left to step by
    // itself.
    const char* file = sqlite3_db_filename(_handle, "main");
    // Another connection sees no database in memory, nor the changes of a transaction not committed.
    if (!file || !*file || sqlite3_bind_parameter_count(_statement) > 0 || !sqlite3_get_autocommit(_handle))
        return;
    // Kinds for 3 of 5 columns are filled up with two Unread; surplus ones are cut off.
    kinds.resize(static_cast<size_t>(columnCount()), ZuColumnKind::Unread);
    _aheadRequest = AheadRequest{std::move(kinds), rangeSql, lastIdentifier};
}

int ZuSqliteStatement::columnCount() const {
    return sqlite3_column_count(_statement);
}

// This statement's first row holds the file's read lock, so that no writer commits before the other
// connection has read its rows: both see the same file. The other connection gives the first row too.
void ZuSqliteStatement::startReadingAhead() {
    AheadRequest request = std::move(*_aheadRequest);
    // Moving out of an optional leaves it engaged, so it is cleared by hand; a failed start is
    // then not tried again at the next row.
    _aheadRequest.reset();
    try {
        auto ahead =
            std::make_unique<ZuSqliteReadAhead>(sqlite3_db_filename(_handle, "main"), request.rangeSql,
                                                request.lastIdentifier, std::move(request.kinds));
        if (ahead->started()) _ahead = std::move(ahead);
    } catch (const std::system_error& error) {
        logWarning(fmt::format("reading '{}' on threads of its own failed: {}", _text, error.what()));
    }
}

bool ZuSqliteStatement::stepAhead() {
    bool row = false;
    try {
        row = _ahead->step();
    } catch (...) {
        // Gives up the first row's lock before the exception goes on.
        endReadingAhead();
        throw;
    }
    if (!row) endReadingAhead();
    return row;
}

// Done as SQLite is after its last row: a step after it runs the statement again.
void ZuSqliteStatement::endReadingAhead() {
    _ahead.reset();
    sqlite3_reset(_statement);
}

std::vector<std::vector<std::string>> ZuSqliteStatement::execute() {
    std::vector<std::vector<std::string>> rows;
    // Goes on from the current position: rows stepped before the call are not in the result.
    while (step()) {
        std::vector<std::string>& row = rows.emplace_back();
        // While reading ahead the cursor still stands on its first row, so this count holds for
        // those rows too.
        int columns = sqlite3_data_count(_statement);
        for (int index = 0; index < columns; ++index)
            row.push_back(textValue(index).value_or(""));
    }
    return rows;
}

int ZuSqliteStatement::executeSingleIntegerResult() {
    // The statement stays on its row afterwards, with its read open, until it is reset or stepped
    // to its end.
    if (!step() || sqlite3_data_count(_statement) == 0) return 0;
    return sqlite3_column_int(_statement, 0);
}

int ZuSqliteStatement::selectIndexForProperty(std::string_view name) const {
    auto it = _selectMapping.find(name);
    return it == _selectMapping.end() ? -1 : it->second;
}

const std::vector<int>& ZuSqliteStatement::columnIndexes(const void* key,
                                                         std::span<const char* const> names) {
    // Only the key is compared, so one key must come with the same names each time and must not be
    // null, the initial value. A call with another key refills the vector that earlier callers
    // hold by reference.
    if (key != _indexesKey) {
        _indexes.clear();
        for (const char* name : names)
            _indexes.push_back(selectIndexForProperty(name));
        _indexesKey = key;
    }
    return _indexes;
}

bool ZuSqliteStatement::isNull(int index) const {
    if (index < 0) return true;
    return (_ahead ? _ahead->type(index) : sqlite3_column_type(_statement, index)) == SQLITE_NULL;
}

std::optional<std::string> ZuSqliteStatement::textValue(int index) const {
    auto text = textView(index);
    if (!text) return std::nullopt;
    return std::string(*text);
}

std::optional<std::string_view> ZuSqliteStatement::textView(int index) const {
    // The type is asked before the text is fetched, since SQLite leaves it undefined after a
    // conversion.
    if (isNull(index)) return std::nullopt;
    if (_ahead) return _ahead->bytes(index);
    // Fetching the text may convert the value, so the length is taken after it: the integer 42
    // becomes "42" with 2 bytes.
    const unsigned char* text = sqlite3_column_text(_statement, index);
    assertThat(text != nullptr, "columnText != nil");
    return std::string_view(reinterpret_cast<const char*>(text), sqlite3_column_bytes(_statement, index));
}

int ZuSqliteStatement::intValue(int index) const {
    if (index < 0) return 0;
    // Both sources keep the low 32 bits: 4294967297 reads as 1.
    return _ahead ? static_cast<int>(_ahead->integer(index)) : sqlite3_column_int(_statement, index);
}

int64_t ZuSqliteStatement::int64Value(int index) const {
    if (index < 0) return 0;
    return _ahead ? _ahead->integer(index) : sqlite3_column_int64(_statement, index);
}

double ZuSqliteStatement::doubleValue(int index) const {
    if (index < 0) return 0.0;
    return _ahead ? _ahead->real(index) : sqlite3_column_double(_statement, index);
}

bool ZuSqliteStatement::boolValue(int index) const {
    // Tested in 64 bits, so that 4294967296 is true although its low 32 bits are zero.
    return int64Value(index) != 0;
}

std::optional<Date> ZuSqliteStatement::dateValue(int index) const {
    // doubleValue gives 0.0 for NULL, which would pass for the reference date itself.
    if (isNull(index)) return std::nullopt;
    return Date(doubleValue(index));
}

std::optional<std::vector<uint8_t>> ZuSqliteStatement::dataValue(int index) const {
    auto bytes = bytesView(index);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::span<const uint8_t>> ZuSqliteStatement::bytesView(int index) const {
    if (isNull(index)) return std::nullopt;
    if (_ahead) {
        std::string_view bytes = _ahead->bytes(index);
        if (bytes.empty()) return std::span<const uint8_t>();
        return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(_statement, index));
    int length = sqlite3_column_bytes(_statement, index);
    // SQLite gives a null pointer for an empty blob; the empty span still tells it from NULL,
    // which gives no value.
    if (length == 0) return std::span<const uint8_t>();
    return std::span<const uint8_t>(bytes, static_cast<size_t>(length));
}

void ZuSqliteStatement::recycle() noexcept {
    _aheadRequest.reset();
    _ahead.reset();
    // Also ends the statement's read of the file, so that an idle statement holds no lock.
    sqlite3_reset(_statement);
    // Also drops the pointers of InPlace binds, whose memory the caller may free by now. The
    // column mapping and _indexes stay, as they depend on the SQL alone.
    sqlite3_clear_bindings(_statement);
    _stepFailed = false;
}
