/*
 * Makes a uniquely named folder under the system's temporary folder and reads and writes files in
 * it by name, in binary so that bytes come back unchanged. Whatever uses a path from file() has to
 * be done before the object goes.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// A private folder for one test's files, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the six X's in place, so it needs this string's own writable buffer,
        // which then holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "fenmark-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ScratchFolder() {
        // With an error code, a failed removal is reported there instead of thrown, which in a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    // A copy would remove the same folder a second time, or while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    std::string write(const std::string& name, const std::string& contents) const {
        std::ofstream(file(name), std::ios::binary) << contents;
        return file(name);
    }
    std::string read(const std::string& name) const { return readFile(file(name)); }
    static std::string readFile(const std::string& path) {
        // A file that cannot be opened reads as empty text, so a caller can poll one that does not
        // exist yet.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        // Subfolders are listed too, and the order of iteration is unspecified, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }

private:
    std::filesystem::path _path;
};
