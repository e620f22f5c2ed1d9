/*
 * Finds the program's resource files and reads lists of texts from them. The folder is looked up
 * anew on each call, so a changed environment variable takes effect at once. A missing folder or
 * file gives an empty result, except in requirePath, which raises.
 */
#include "FKBundle.h"

#include "InternalInconsistencyException.h"
#include "PropertyList.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
bool isFolder(const fs::path& path) {
    // The overload with an error code reports a missing or unreadable path as false instead of
    // throwing.
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::optional<fs::path> installedFolder() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    // Two steps up from the executable is the prefix: /usr/bin/fenmark leads to
    // /usr/share/fenmark.
    fs::path folder = executable.parent_path().parent_path() / "share" / "fenmark";
    return isFolder(folder) ? std::optional(folder) : std::nullopt;
}
} // namespace

std::optional<std::string> FKBundle::resourceFolder() {
    // A variable that is set and not empty decides alone: if it names no folder, the result is
    // nothing and the other places are not tried.
    if (const char* override = std::getenv(kEnvironmentVariable); override && *override)
        return isFolder(override) ? std::optional<std::string>(override) : std::nullopt;
    if (auto installed = installedFolder()) return installed->string();
    if (isFolder(FENMARK_RESOURCE_DIR)) return FENMARK_RESOURCE_DIR;
    return std::nullopt;
}

std::optional<std::string> FKBundle::pathForResource(const std::string& name, const std::string& type) {
    std::optional<std::string> folder = resourceFolder();
    if (!folder) return std::nullopt;
    fs::path path = fs::path(*folder) / (name + "." + type);
    std::error_code ignored;
    return fs::is_regular_file(path, ignored) ? std::optional(path.string()) : std::nullopt;
}

std::string FKBundle::requirePath(const std::string& name, const std::string& type,
                                  const std::string& missingResource) {
    assertThat(resourceFolder().has_value(), kMissingBundle);
    std::optional<std::string> path = pathForResource(name, type);
    assertThat(path.has_value(), missingResource);
    return *path;
}

std::vector<std::string> FKBundle::stringList(const std::string& name) {
    std::vector<std::string> texts;
    std::optional<std::string> path = pathForResource(name, "plist");
    std::optional<Value> list = path ? PropertyList::readFile(*path) : std::nullopt;
    if (const Value::Array* items = list ? list->array() : nullptr)
        for (const Value& item : *items)
            texts.push_back(item.stringValue());
    return texts;
}
