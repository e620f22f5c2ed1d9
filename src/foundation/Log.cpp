#include "Log.h"

#include <atomic>
#include <syslog.h>

namespace {
std::atomic<std::FILE*> gOutput{nullptr};
}

void logWarning(const std::string& message) {
    syslog(LOG_WARNING, "%s", message.c_str());
    std::FILE* out = gOutput.load();
    if (!out) out = stdout;
    std::fprintf(out, "%s\n", message.c_str());
    std::fflush(out);
}

void setLogOutput(std::FILE* stream) {
    gOutput = stream;
}
