#pragma once

#include "UniqueFd.h"

// A descriptor that becomes readable once stopping has begun, so that every poll of the server's
// threads wakes up at once.
class StopSignal {
public:
    StopSignal();

    int fd() const { return _fd.get(); }
    void raise();

private:
    UniqueFd _fd;
};
