#pragma once

#include <string_view>

// Logs `message` with its "%s" replaced by `detail`.
void FKLogError2(const char* message, std::string_view detail);
// Logs a failed check of an importer's or exporter's state, with where it failed.
void LogCheckFailed(const char* check, const char* file, int line);
