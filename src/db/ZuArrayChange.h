#pragma once

#include <cstddef>

// One change of a live array, told to its observers before and after it happens, so that a table
// model can follow row by row: AboutToInsert/Inserted, AboutToRemove/Removed and AboutToMove/Moved
// bracket one row each, AboutToReset/Reset a change of the whole array, and Changed tells that the
// values of a row changed in place. Indexes count the rows as they are when the "about to" change is
// told: a row inserted at `index` is there once Inserted is told.
struct ZuArrayChange {
    enum class Kind {
        AboutToInsert,
        Inserted,
        AboutToRemove,
        Removed,
        AboutToMove,
        Moved,
        Changed,
        AboutToReset,
        Reset
    };

    Kind kind;
    size_t index = 0; // the row inserted, removed, changed or moved
    // A move's destination as a table model's move takes it: the row before which the moved row goes,
    // counted before the move (one past its new index when it moves down).
    size_t destination = 0;

    bool operator==(const ZuArrayChange&) const = default;
};
