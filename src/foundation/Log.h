#pragma once

#include <cstdio>
#include <string>

// A warning for the system log and standard output.
void logWarning(const std::string& message);
// A developer's trace, such as the taking of a lock file: to the system log, and echoed where warnings
// go only while debug output is on (from the start when FENMARK_DEBUG is set and not empty).
void logDebug(const std::string& message);
void setDebugOutput(bool on);
// Where warnings are echoed besides the system log; the driver keeps standard output for results.
void setLogOutput(std::FILE* stream);
