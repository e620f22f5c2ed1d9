#pragma once

#include <cstdio>
#include <string>

// A warning for the system log and standard output.
void logWarning(const std::string& message);
// Where warnings are echoed besides the system log; the driver keeps standard output for results.
void setLogOutput(std::FILE* stream);
