#pragma once

#include <string>

// The client UID made from a login for a bank that requires one and was given none: eleven digit
// remainders of the login's bytes, as the handheld makes it too. An empty login gives "", so that no
// client UID is sent.
std::string getCleintUIDfor(const std::string& login);
