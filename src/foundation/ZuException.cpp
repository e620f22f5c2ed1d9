/*
 * Puts the exception's name before the reason in what().
 */
#include "ZuException.h"

// The base is initialized first, so it reads `reason` before the move.
ZuException::ZuException(std::string reason, int resultCode)
    : std::runtime_error(std::string(kName) + ": " + reason), _reason(std::move(reason)),
      _resultCode(resultCode) {}
