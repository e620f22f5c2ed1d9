// Linked into every test program: the tests run with a home and config folder of their own, so
// that no test reads or writes the real user's defaults or documents.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {
class IsolatedHome {
public:
    IsolatedHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fenmark-home-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        setenv("HOME", pattern.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (_folder / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ~IsolatedHome() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

private:
    std::filesystem::path _folder;
};

const IsolatedHome isolatedHome;
} // namespace
