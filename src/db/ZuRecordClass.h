#pragma once

#include <concepts>
#include <memory>
#include <string>

class ZuBase;
class ZuSqliteStatement;

// What a record class supplies to the database layer: its entity name (the class name less "FKD"),
// which keys its identity map, new-record set and notification centre on a connection, and the
// mapping of the statement's current row to a record. With `shouldRemember` the record is the one
// live object of its row in the default database's identity map; without it (a record read from the
// sync database) it is a fresh object that no map holds.
template <class R>
concept ZuRecordClass = std::derived_from<R, ZuBase> &&
    requires(ZuSqliteStatement& statement, bool remember) {
    { R::kEntityName } -> std::convertible_to<std::string>;
    { R::createWithStatement(statement, remember) } -> std::same_as<std::shared_ptr<R>>;
};
