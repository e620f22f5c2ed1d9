/*
 * Formats printf-style messages and hands each to the log as a warning, failed checks included.
 */
#include "FormatsLog.h"

#include "Log.h"

#include <fmt/printf.h>

void FKLogError2(const char* message, std::string_view detail) {
    logWarning(fmt::sprintf(message, std::string(detail)));
}

void LogCheckFailed(const char* check, const char* file, int line) {
    logWarning(fmt::sprintf("%s failed: file: %s line: %d", check, file, line));
}
