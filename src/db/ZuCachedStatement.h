#pragma once

#include <memory>

class ZuSqliteStatement;

// A statement lent by its connection's statement cache, or one of its own when the cache cannot lend
// one. A lent statement goes back, reset with its parameters cleared, when the handle goes or is reset,
// and keeps its connection open meanwhile. Lending allocates nothing: records borrow a statement for
// every save.
class ZuCachedStatement {
public:
    ZuCachedStatement() = default;
    explicit ZuCachedStatement(std::unique_ptr<ZuSqliteStatement> own);
    ZuCachedStatement(ZuSqliteStatement& lent, bool& inUse);
    ZuCachedStatement(ZuCachedStatement&& other) noexcept;
    ZuCachedStatement& operator=(ZuCachedStatement&& other) noexcept;
    ~ZuCachedStatement();

    ZuSqliteStatement* get() const { return _own ? _own.get() : _lent; }
    ZuSqliteStatement* operator->() const { return get(); }
    ZuSqliteStatement& operator*() const { return *get(); }
    void reset();

private:
    std::unique_ptr<ZuSqliteStatement> _own;
    ZuSqliteStatement* _lent = nullptr;
    bool* _inUse = nullptr;
};
