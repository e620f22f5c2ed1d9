/*
 * Gives a test a directory of its own under the system temp path. The helpers build paths in it
 * and move whole files as raw bytes, and the destructor deletes the tree.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A private temporary folder for a test's files, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "formats-test-XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer it is given, so pattern holds the real name
        // afterwards.
        _path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~ScratchFolder() {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }

    std::string file(const std::string& name) const { return _path + "/" + name; }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string _path;
};
