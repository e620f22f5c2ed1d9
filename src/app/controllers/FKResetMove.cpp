/*
 * Renames a database file to a free name beside it, trying numbered names until one is free,
 * another error occurs or the numbers run out.
 */
#include "FKResetMove.h"

#include "Localized.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>

// For "/data/book.db" and version 12 the first attempt gives "/data/book_12.db" and the third
// "/data/book_12_3.db".
std::string FKResetMove::destination(const std::string& path, int schemaVersion, int attempt) {
    std::filesystem::path file(path);
    std::string stem = (file.parent_path() / file.stem()).string();
    std::string suffix = attempt > 1 ? fmt::format("_{}", attempt) : std::string();
    return fmt::format("{}_{}{}{}", stem, schemaVersion, suffix, file.extension().string());
}

// renameat2 with RENAME_NOREPLACE: checking first and renaming after could still overwrite a file that
// came in between.
FKResetMove::Result FKResetMove::moveAside(const std::string& path, int schemaVersion) {
    // Starting as EEXIST lets the loop begin; afterwards only a taken name leads to another
    // attempt, and any other error ends it at once.
    int error = EEXIST;
    for (int attempt = 1; attempt <= kLastSuffix && error == EEXIST; ++attempt) {
        std::string to = destination(path, schemaVersion, attempt);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {to, {}};
        error = errno;
    }
    return {{},
            fmt::format(fmt::runtime(localized("The database at '{}' could not be renamed: {}")), path,
                        std::strerror(error))};
}
