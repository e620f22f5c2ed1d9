#pragma once

#include <stdexcept>

// Thrown to a server thread whose wait was given up because the server stops.
class HNServerStopping : public std::runtime_error {
public:
    HNServerStopping() : std::runtime_error("the sync server stops") {}
};
