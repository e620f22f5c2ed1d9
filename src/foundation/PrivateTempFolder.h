#pragma once

#include "TempFile.h"

#include <string>

// A folder of mode 0700 made with mkdtemp under $TMPDIR (default /tmp), so that no other user can
// guess, replace or read the files in it. Removed with its contents when the object goes. Each folder
// records its process's id, so that the first folder a later process makes removes the folders of
// processes that were killed.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    // The process's folder, made on first use and removed at exit.
    static PrivateTempFolder& shared();

    const std::string& path() const { return _path; }
    // A new file "<prefix>XXXXXX" of mode 0600 in the folder; std::system_error on failure.
    TempFile makeTempFile(const std::string& prefix) const;
    // Removes this user's folders under $TMPDIR whose recorded process is gone.
    static void removeAbandoned();

private:
    std::string _path;
};
