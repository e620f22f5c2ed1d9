/*
 * Keeps one function-local flag, which all callers share across threads.
 */
#include "FKDownloadCancel.h"

std::atomic<bool>& FKDownloadCancel::flag() {
    static std::atomic<bool> canceled{false};
    return canceled;
}
