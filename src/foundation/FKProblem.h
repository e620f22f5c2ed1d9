#pragma once

#include "Localized.h"

#include <string>

// What stopped or cut short an import or a merge, as a window shows it: what kind of fault, in which
// file (empty when none the user knows), at which line (1 for the first; 0 for the file as a whole),
// and the localised text.
struct FKProblem {
    enum class Kind {
        unreadableFile,   // missing, unreadable or not of the expected format
        incompleteRecord, // the data ends inside a record
        unreadableValue,  // a field whose value cannot be read
        noAccount,        // transactions without an account to go into
        joinedSplits,     // a record's splits beyond those a transaction holds, joined into its last
        differentPasswords,
        failed, // the operation failed on the way
    };

    Kind kind = Kind::failed;
    std::string file;
    int line = 0;
    std::string text;

    // "name, line 3: text", "name: text" or the text alone, with the file's name without its folder.
    std::string description() const {
        if (file.empty()) return text;
        std::string where = file.substr(file.find_last_of('/') + 1);
        if (line > 0) where += ", " + localized("line") + " " + std::to_string(line);
        return where + ": " + text;
    }
    bool operator==(const FKProblem&) const = default;
};
