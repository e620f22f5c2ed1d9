/*
 * Sends each message to syslog, and echoes warnings, and debug messages when enabled, to a stream
 * that can be changed while running.
 */
#include "Log.h"

#include <atomic>
#include <cstdlib>
#include <syslog.h>

namespace {
std::atomic<std::FILE*> gOutput{nullptr};

std::atomic<bool> gDebugOutput{[] {
    const char* debug = std::getenv("FENMARK_DEBUG");
    return debug && *debug;
}()};

void echo(const std::string& message) {
    std::FILE* out = gOutput.load();
    // A null stream means standard output, so setLogOutput(nullptr) goes back to it.
    if (!out) out = stdout;
    std::fprintf(out, "%s\n", message.c_str());
    std::fflush(out);
}
} // namespace

void logWarning(const std::string& message) {
    syslog(LOG_WARNING, "%s", message.c_str());
    echo(message);
}

void logDebug(const std::string& message) {
    syslog(LOG_DEBUG, "%s", message.c_str());
    if (gDebugOutput) echo(message);
}

void setDebugOutput(bool on) {
    gDebugOutput = on;
}

void setLogOutput(std::FILE* stream) {
    gOutput = stream;
}
