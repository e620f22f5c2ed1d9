/*
 * Sends the log output to a temporary file that text() reads back from its start, for comparison
 * in a test.
 */
#pragma once

#include "Log.h"

#include <cstdio>
#include <string>

// Collects what logWarning writes while it lives.
class LogCapture {
public:
    LogCapture() : _file(std::tmpfile()) { setLogOutput(_file); }
    ~LogCapture() {
        // Detached before the file is closed, so that no later warning writes to it.
        setLogOutput(nullptr);
        std::fclose(_file);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const {
        std::fflush(_file);
        std::rewind(_file);
        std::string result;
        for (int c; (c = std::fgetc(_file)) != EOF;)
            result.push_back(static_cast<char>(c));
        return result;
    }

private:
    std::FILE* _file;
};
