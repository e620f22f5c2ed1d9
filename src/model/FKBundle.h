#pragma once

#include <optional>
#include <string>
#include <vector>

// The application's resource folder: the property lists that the code loads by name. Found, in order,
// at $FENMARK_RESOURCES (tests), in the share folder of an installed program (<prefix>/share/fenmark
// beside <prefix>/bin), and in the source tree of a development build.
class FKBundle {
public:
    static constexpr const char* kEnvironmentVariable = "FENMARK_RESOURCES";
    static constexpr const char* kMissingBundle = "Can't find bundle for class";

    // Nothing when no candidate folder exists.
    static std::optional<std::string> resourceFolder();
    // The file "name.type" of the resource folder; nothing when it or the folder is missing.
    static std::optional<std::string> pathForResource(const std::string& name, const std::string& type);
    // The same for a resource the program cannot do without: InternalInconsistencyException
    // kMissingBundle without a folder, `missingResource` without the file.
    static std::string requirePath(const std::string& name, const std::string& type,
                                   const std::string& missingResource);
    // The texts of the property list "name.plist", an array; empty when it is missing or no array.
    static std::vector<std::string> stringList(const std::string& name);
};
