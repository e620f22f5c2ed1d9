#include "StopSignal.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/eventfd.h>

StopSignal::StopSignal() : _fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!_fd.valid()) throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
}

void StopSignal::raise() {
    // Never read back, so the descriptor stays readable for good.
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(_fd.get(), &one, sizeof one);
}
