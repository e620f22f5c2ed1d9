#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// How a column of a statement read ahead is taken out of SQLite: by its 64-bit integer, its real, its
// text or its bytes; an unread column keeps its type alone.
enum class ZuColumnKind : uint8_t { Unread, Integer, Real, Text, Blob };

// The rows of a table in the order of their identifiers, stepped on threads of their own over
// connections of their own to the same file, while the caller's thread reads the values already taken
// out of SQLite's pages: reading a large table spends about half its time inside SQLite. The threads
// take turns by ranges of identifiers, so that they step at once and hand the rows over in order. Each
// column is read once, as its kind says, by the SQLite call that the caller's own statement would make
// for it, so the values are the ones that statement gives. The caller keeps writers away meanwhile
// (its own connection holds a read of the file), so that all see the same rows.
class ZuSqliteReadAhead {
public:
    // `rangeSql` selects the rows whose identifiers lie between its two parameters, both included, by
    // identifier; `kinds` holds one kind per result column. The ranges reach from the least identifier
    // to the largest, whatever `lastIdentifier` (the largest known) says.
    ZuSqliteReadAhead(const std::string& path, const std::string& rangeSql, int64_t lastIdentifier,
                      std::vector<ZuColumnKind> kinds);
    // Stops the threads and joins them.
    ~ZuSqliteReadAhead();
    ZuSqliteReadAhead(const ZuSqliteReadAhead&) = delete;
    ZuSqliteReadAhead& operator=(const ZuSqliteReadAhead&) = delete;

    // Waits until each thread has read its first range: false when one could not (the file could not
    // be opened, a writer was about to commit), and then no row may be read.
    bool started();
    // The next row; false after the last. Raises ZuException for a step that failed, after the rows
    // before it.
    bool step();

    // The current row's values, by result column: SQLite's type of the value, and the value by the
    // column's kind (InternalInconsistencyException for another kind). A text or bytes stay valid until
    // the next step.
    int type(int index) const { return _cells[index].type; }
    int64_t integer(int index) const;
    double real(int index) const;
    std::string_view bytes(int index) const;

private:
    struct Cell {
        union {
            int64_t integer;
            double real;
            size_t offset; // of a text's or bytes' first byte in the batch's bytes
        };
        uint32_t length;
        int type;
    };
    // The rows of one range.
    struct Batch {
        std::vector<Cell> cells; // row after row
        std::string bytes;
        size_t rows = 0;
    };
    enum class State { Starting, Reading, Failed };
    // One thread's connection to the file, and the ranges it filled that the caller has not taken.
    struct Reader {
        std::deque<std::unique_ptr<Batch>> full;
        std::vector<std::unique_ptr<Batch>> free;
        State state = State::Starting;
        bool finished = false;
        int resultCode = 0; // of the step that ended its reading
        std::string message;
        std::thread thread;
    };

    void stop();
    void read(size_t reader, const std::string& path, const std::string& rangeSql);
    int readRanges(size_t reader, struct sqlite3_stmt* statement);
    int readRange(size_t range, struct sqlite3_stmt* statement, Batch& batch);
    void takeRow(struct sqlite3_stmt* statement, Batch& batch);
    std::unique_ptr<Batch> freeBatch(size_t reader);
    void publish(size_t reader, std::unique_ptr<Batch> batch);
    void setState(size_t reader, State state);
    void finish(size_t reader, int resultCode, std::string message);
    bool takeNextRange();
    void expect(int index, ZuColumnKind kind) const;

    const std::vector<ZuColumnKind> _kinds;
    const size_t _lastRange;
    std::mutex _mutex;
    std::condition_variable _changed; // a range filled or given back, a state, an end or a stop
    std::vector<Reader> _readers;
    bool _stopping = false;
    // The caller's, out of the lock.
    size_t _nextRange = 0;
    std::unique_ptr<Batch> _current;
    size_t _currentReader = 0;
    size_t _row = 0;
    const Cell* _cells = nullptr; // the current row's
};
