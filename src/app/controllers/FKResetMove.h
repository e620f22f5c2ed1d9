#pragma once

#include <string>

// Reset's move of a database the program cannot migrate: to "PATH_VERSION.EXT" beside it (the path
// without its extension, the file's schema version, the extension), never over a file already there,
// which takes "_2" up to "_99" instead.
class FKResetMove {
public:
    static constexpr int kLastSuffix = 99;

    struct Result {
        std::string destination; // where the file went; empty when it did not move
        std::string error;       // why not
    };

    static Result moveAside(const std::string& path, int schemaVersion);
    // The name of the `attempt`th try (1 has no suffix).
    static std::string destination(const std::string& path, int schemaVersion, int attempt);
};
