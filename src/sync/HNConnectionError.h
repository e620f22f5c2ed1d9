#pragma once

#include <stdexcept>
#include <string>

// A send or receive of an exchange failed, the phone sent what the protocol does not allow, or the
// database file could not be read or written; it ends that exchange.
class HNConnectionError : public std::runtime_error {
public:
    explicit HNConnectionError(const std::string& reason) : std::runtime_error(reason) {}
};
