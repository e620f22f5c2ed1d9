#pragma once

#include <string>
#include <utility>

// A new file in a private temporary folder, open for reading and writing. The descriptor is closed with
// the object; the file stays until its folder goes or the caller removes it.
class TempFile {
public:
    TempFile(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    ~TempFile();

    int fd() const { return _fd; }
    const std::string& path() const { return _path; }
    // For callers that want only the name and open the file themselves.
    operator const std::string&() const { return _path; }

private:
    int _fd;
    std::string _path;
};
