#pragma once

#include "FKDField.h"

#include <string_view>
#include <unordered_map>
#include <vector>

// The long texts of one query's rows, held once per column: a payee's name, read for each of its
// transactions, is shared by their fields instead of copied into each.
class FKDTextPool {
public:
    // The field of `text`, read in `column`: it shares the contents of an equal text read before.
    FKDField field(int column, std::string_view text);

private:
    // Past this many distinct texts in a column (memos, mostly each its own) new ones are not kept.
    static constexpr size_t kTextsPerColumn = 1024;
    // The keys view the contents of their fields.
    std::vector<std::unordered_map<std::string_view, FKDField>> _columns;
};
