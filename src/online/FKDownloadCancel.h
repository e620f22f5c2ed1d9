#pragma once

#include <atomic>

// The process-wide flag that stops the running download: every OFX event handler's Progress answers
// "stop" while it is raised, and the job runner starts nothing new meanwhile.
class FKDownloadCancel {
public:
    static void cancelDownload() { flag().store(true); }
    static void resetCancelDownload() { flag().store(false); }
    static bool downloadCanceled() { return flag().load(); }

private:
    static std::atomic<bool>& flag();
};
