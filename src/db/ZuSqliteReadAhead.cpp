#include "ZuSqliteReadAhead.h"

#include "InternalInconsistencyException.h"
#include "ThrowIfSQLiteError.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace {
// Two threads step faster than the caller makes records of what they read. Each range spans as many
// identifiers as a batch holds rows at most, and each thread fills a few ranges ahead of the caller
// at most: a few MiB for a table of many columns.
constexpr size_t kReaders = 2;
constexpr int64_t kRangeIdentifiers = 2048;
constexpr size_t kBatchesEach = 4;
constexpr size_t kBytesPerRow = 128; // room for a row's texts and bytes, which grows when short
// A thread's connection steps its ranges in order: it needs SQLite's cache for the pages above the
// rows alone. What a thread allocates stays with its own part of the heap, which the process keeps.
const char* const kSmallCache = "PRAGMA cache_size = -64";
} // namespace

ZuSqliteReadAhead::ZuSqliteReadAhead(const std::string& path, const std::string& rangeSql,
                                     int64_t lastIdentifier, std::vector<ZuColumnKind> kinds)
    : _kinds(std::move(kinds)),
      _lastRange(static_cast<size_t>(std::max<int64_t>(lastIdentifier, 0) / kRangeIdentifiers)),
      _readers(kReaders) {
    for (Reader& reader : _readers)
        for (size_t batch = 0; batch < kBatchesEach; ++batch) {
            reader.free.push_back(std::make_unique<Batch>());
            reader.free.back()->cells.reserve(static_cast<size_t>(kRangeIdentifiers) * _kinds.size());
            reader.free.back()->bytes.reserve(static_cast<size_t>(kRangeIdentifiers) * kBytesPerRow);
        }
    try {
        for (size_t reader = 0; reader < _readers.size(); ++reader)
            _readers[reader].thread =
                std::thread([this, reader, path, rangeSql] { read(reader, path, rangeSql); });
    } catch (...) {
        stop();
        throw;
    }
}

ZuSqliteReadAhead::~ZuSqliteReadAhead() {
    stop();
}

void ZuSqliteReadAhead::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    for (Reader& reader : _readers)
        if (reader.thread.joinable()) reader.thread.join();
}

// The connection is this thread's alone, opened and closed here. A new connection waits for no
// lock: a writer about to commit would be held off for longer than the caller takes to read alone.
void ZuSqliteReadAhead::read(size_t reader, const std::string& path, const std::string& rangeSql) {
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    int resultCode =
        sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (resultCode == SQLITE_OK) resultCode = sqlite3_exec(database, kSmallCache, nullptr, nullptr, nullptr);
    if (resultCode == SQLITE_OK)
        resultCode = sqlite3_prepare_v2(database, rangeSql.c_str(), -1, &statement, nullptr);
    bool fits = statement && sqlite3_column_count(statement) == static_cast<int>(_kinds.size()) &&
                sqlite3_bind_parameter_count(statement) == 2;
    if (fits) {
        resultCode = readRanges(reader, statement);
    } else {
        setState(reader, State::Failed);
        resultCode = resultCode == SQLITE_OK ? SQLITE_MISUSE : resultCode;
    }
    finish(reader, resultCode, resultCode == SQLITE_DONE || !database ? "" : sqlite3_errmsg(database));
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

// The reader's ranges in turn, each handed over whole; the code of the step that ended them.
int ZuSqliteReadAhead::readRanges(size_t reader, sqlite3_stmt* statement) {
    int resultCode = SQLITE_DONE;
    bool first = true;
    for (size_t range = reader; range <= _lastRange && resultCode == SQLITE_DONE; range += _readers.size()) {
        std::unique_ptr<Batch> batch = freeBatch(reader);
        if (!batch) break;
        resultCode = readRange(range, statement, *batch);
        if (std::exchange(first, false))
            setState(reader, resultCode == SQLITE_DONE ? State::Reading : State::Failed);
        if (resultCode == SQLITE_DONE) publish(reader, std::move(batch));
    }
    if (first) setState(reader, State::Reading);
    return resultCode;
}

// The first range reaches down to the least identifier, the last up to the largest.
int ZuSqliteReadAhead::readRange(size_t range, sqlite3_stmt* statement, Batch& batch) {
    auto start = static_cast<int64_t>(range) * kRangeIdentifiers;
    sqlite3_bind_int64(statement, 1, range == 0 ? std::numeric_limits<int64_t>::min() : start);
    sqlite3_bind_int64(statement, 2,
                       range == _lastRange ? std::numeric_limits<int64_t>::max()
                                           : start + kRangeIdentifiers - 1);
    int resultCode = SQLITE_ROW;
    while ((resultCode = sqlite3_step(statement)) == SQLITE_ROW)
        takeRow(statement, batch);
    sqlite3_reset(statement);
    return resultCode;
}

// Each column's value once, read as the caller's statement would read it: the value's type before
// it, as that reader asks whether a value is NULL first, and a text before its length.
void ZuSqliteReadAhead::takeRow(sqlite3_stmt* statement, Batch& batch) {
    for (size_t index = 0; index < _kinds.size(); ++index) {
        sqlite3_value* value = sqlite3_column_value(statement, static_cast<int>(index));
        Cell cell{};
        cell.type = sqlite3_value_type(value);
        const void* bytes = nullptr;
        switch (_kinds[index]) {
        case ZuColumnKind::Integer:
            cell.integer = sqlite3_value_int64(value);
            break;
        case ZuColumnKind::Real:
            cell.real = sqlite3_value_double(value);
            break;
        case ZuColumnKind::Text:
            bytes = sqlite3_value_text(value);
            break;
        case ZuColumnKind::Blob:
            bytes = sqlite3_value_blob(value);
            break;
        case ZuColumnKind::Unread:
            break;
        }
        if (bytes) {
            cell.offset = batch.bytes.size();
            cell.length = static_cast<uint32_t>(sqlite3_value_bytes(value));
            batch.bytes.append(static_cast<const char*>(bytes), cell.length);
        }
        batch.cells.push_back(cell);
    }
    ++batch.rows;
}

// The batches are made with the rest, on the caller's thread, which its heap keeps less of after.
std::unique_ptr<ZuSqliteReadAhead::Batch> ZuSqliteReadAhead::freeBatch(size_t index) {
    std::unique_lock lock(_mutex);
    Reader& reader = _readers[index];
    _changed.wait(lock, [&] { return _stopping || !reader.free.empty(); });
    if (_stopping) return nullptr;
    std::unique_ptr<Batch> batch = std::move(reader.free.back());
    reader.free.pop_back();
    batch->cells.clear();
    batch->bytes.clear();
    batch->rows = 0;
    return batch;
}

void ZuSqliteReadAhead::publish(size_t reader, std::unique_ptr<Batch> batch) {
    {
        std::lock_guard lock(_mutex);
        _readers[reader].full.push_back(std::move(batch));
    }
    _changed.notify_all();
}

void ZuSqliteReadAhead::setState(size_t reader, State state) {
    {
        std::lock_guard lock(_mutex);
        _readers[reader].state = state;
    }
    _changed.notify_all();
}

void ZuSqliteReadAhead::finish(size_t index, int resultCode, std::string message) {
    {
        std::lock_guard lock(_mutex);
        Reader& reader = _readers[index];
        reader.finished = true;
        reader.resultCode = resultCode;
        reader.message = std::move(message);
    }
    _changed.notify_all();
}

bool ZuSqliteReadAhead::started() {
    std::unique_lock lock(_mutex);
    auto decided = [](const Reader& reader) { return reader.state != State::Starting; };
    _changed.wait(lock, [&] { return std::all_of(_readers.begin(), _readers.end(), decided); });
    return std::all_of(_readers.begin(), _readers.end(),
                       [](const Reader& reader) { return reader.state == State::Reading; });
}

bool ZuSqliteReadAhead::step() {
    if (_current && _row + 1 < _current->rows) {
        ++_row;
        _cells += _kinds.size();
        return true;
    }
    while (takeNextRange())
        if (_current->rows > 0) {
            _row = 0;
            _cells = _current->cells.data();
            return true;
        }
    return false;
}

// The range after the current one, from the reader whose turn it is; false after the last range.
bool ZuSqliteReadAhead::takeNextRange() {
    std::unique_lock lock(_mutex);
    if (_current) {
        _readers[_currentReader].free.push_back(std::move(_current));
        _changed.notify_all();
    }
    if (_nextRange > _lastRange) return false;
    _currentReader = _nextRange % _readers.size();
    Reader& reader = _readers[_currentReader];
    _changed.wait(lock, [&] { return !reader.full.empty() || reader.finished; });
    if (reader.full.empty()) {
        ThrowIfSQLiteError(reader.resultCode, reader.message);
        throw InternalInconsistencyException("a reader of rows ended before its ranges");
    }
    _current = std::move(reader.full.front());
    reader.full.pop_front();
    ++_nextRange;
    return true;
}

void ZuSqliteReadAhead::expect(int index, ZuColumnKind kind) const {
    assertThat(_kinds[static_cast<size_t>(index)] == kind, "a column read ahead is read as its kind");
}

int64_t ZuSqliteReadAhead::integer(int index) const {
    expect(index, ZuColumnKind::Integer);
    return _cells[index].integer;
}

double ZuSqliteReadAhead::real(int index) const {
    expect(index, ZuColumnKind::Real);
    return _cells[index].real;
}

std::string_view ZuSqliteReadAhead::bytes(int index) const {
    ZuColumnKind kind = _kinds[static_cast<size_t>(index)];
    assertThat(kind == ZuColumnKind::Text || kind == ZuColumnKind::Blob,
               "a column read ahead is read as its kind");
    const Cell& value = _cells[index];
    return {_current->bytes.data() + value.offset, value.length};
}
