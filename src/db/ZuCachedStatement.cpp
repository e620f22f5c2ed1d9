/*
 * Hands a statement back when its handle goes: an owned one is destroyed, a lent one is recycled
 * and its in-use flag cleared. Moving passes that duty to exactly one handle.
 */
#include "ZuCachedStatement.h"

#include "ZuSqlite.h"
#include "ZuSqliteStatement.h"

#include <utility>

ZuCachedStatement::ZuCachedStatement(std::unique_ptr<ZuSqliteStatement> own) : _own(std::move(own)) {}

ZuCachedStatement::ZuCachedStatement(ZuSqliteStatement& lent, bool& inUse) : _lent(&lent), _inUse(&inUse) {}

// The source's pointers become null, so that its destructor does not recycle a statement now held
// here.
ZuCachedStatement::ZuCachedStatement(ZuCachedStatement&& other) noexcept
    : _own(std::move(other._own)), _lent(std::exchange(other._lent, nullptr)),
      _inUse(std::exchange(other._inUse, nullptr)) {}

ZuCachedStatement& ZuCachedStatement::operator=(ZuCachedStatement&& other) noexcept {
    if (this != &other) {
        // What this handle held goes back before it takes over the other's.
        reset();
        _own = std::move(other._own);
        _lent = std::exchange(other._lent, nullptr);
        _inUse = std::exchange(other._inUse, nullptr);
    }
    return *this;
}

ZuCachedStatement::~ZuCachedStatement() {
    reset();
}

void ZuCachedStatement::reset() {
    _own.reset();
    if (!_lent) return;
    // Taken first, so that the connection outlives the statement's recycling below.
    std::shared_ptr<ZuSqlite> connection = std::move(_lent->_database);
    // Recycling comes before the flag is cleared, so that the statement is not marked free while
    // still in use.
    _lent->recycle();
    *std::exchange(_inUse, nullptr) = false;
    _lent = nullptr;
}
