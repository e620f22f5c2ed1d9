/*
 * Gives a test a new folder under the system's temporary directory and paths for files in it. The
 * folder lives exactly as long as the object, so paths handed out must not be used after it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// A private folder for one test's files, removed with everything in it at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fenmark-online-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so the path is taken from it
        // afterwards.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TemporaryFolder() { std::filesystem::remove_all(_path); }
    // A copy would remove the folder while the other object still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    std::string write(const std::string& name, const std::string& contents) const {
        // The temporary stream closes at the end of this statement, so the contents are written
        // out before the path is returned.
        std::ofstream(file(name), std::ios::binary) << contents;
        return file(name);
    }

private:
    std::filesystem::path _path;
};
