/*
 * Checks SafePath's two jobs: turning a free-form name into one path component, and deciding
 * whether a path lies below a folder. The first two tests compare strings alone. The last one
 * builds real folders and a symbolic link in a ScratchFolder, because its answers depend on where
 * a path leads on disk.
 */
#include "SafePath.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(SafePath, AHostileNameBecomesOneHarmlessComponent) {
    using namespace std::string_literals;
    // Slashes and NUL bytes become '_', and so does each leading dot, while later dots stay:
    // "../../etc/passwd" gives "__", "_", "..", "_", "etc_passwd". The `s` suffix keeps the bytes
    // after the NUL in the string.
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},
        {"Ann Smith (iPhone)", "Ann Smith (iPhone)"},
        {"Zo\u00EB", "Zo\u00EB"},
        {"", "_"},
        {".", "_"},
        {"..", "__"},
        {"../../etc/passwd", "___.._etc_passwd"},
        {"/etc", "_etc"},
        {"a/b", "a_b"},
        {"a\0b"s, "a_b"},
        {".hidden", "_hidden"},
        {"...x.", "___x."},
        {std::string(SafePath::kMaxComponentLength, 'x'), std::string(SafePath::kMaxComponentLength, 'x')},
    };
    for (const auto& [name, component] : cases)
        EXPECT_EQ(SafePath::component(name), component) << name;
}

TEST(SafePath, ALongNameIsCutOnACharacterBoundaryAndKeptApartByAHash) {
    std::string euros;
    for (int i = 0; i < 40; ++i)
        euros += "\u20AC"; // three bytes each
    std::string cut = SafePath::component(euros);
    // The 40 signs take 120 bytes, and a cut may fall only after a multiple of three. Here 90
    // bytes keep 30 whole signs, and '~' with eight more bytes makes 99.
    EXPECT_EQ(cut.size(), 99u);
    EXPECT_EQ(cut.substr(0, 90), euros.substr(0, 90));
    EXPECT_EQ(cut[90], '~');
    EXPECT_EQ(SafePath::component(euros), cut) << "the same name must give the same folder every time";

    // The two names differ only in their last byte, which the cut removes, so only the hash can
    // keep them apart.
    std::string first = SafePath::component(std::string(300, 'x') + "1");
    std::string second = SafePath::component(std::string(300, 'x') + "2");
    EXPECT_EQ(first.size(), SafePath::kMaxComponentLength);
    EXPECT_NE(first, second);
    EXPECT_EQ(SafePath::shortened("short", 200), "short");
    EXPECT_EQ(SafePath::shortened(std::string(300, 'y'), 200).size(), 200u);
}

TEST(SafePath, OnlyPathsBelowTheFolderAreInside) {
    ScratchFolder root;
    std::filesystem::create_directories(root.path() / "Fenmark Desktop" / "Ann(0A1B)");
    // This sibling shares the folder's whole name as a prefix, so comparing strings without a
    // separator would wrongly count it as inside.
    std::filesystem::create_directories(root.path() / "Fenmark DesktopX");
    // A path through this link looks as if it were below the folder but leads to /etc.
    std::filesystem::create_directory_symlink("/etc", root.path() / "Fenmark Desktop" / "link");
    const std::string folder = root.file("Fenmark Desktop");
    const std::pair<std::string, bool> cases[] = {
        {folder + "/Ann(0A1B)/Ann.fkdatabase", true},
        {folder + "/not yet made/Bob.fkdatabase", true},
        {folder + "/Ann(0A1B)/../Ann.fkdatabase", true},
        {folder, false},
        {folder + "/", false},
        {folder + "/.", false},
        {folder + "/..", false},
        {folder + "/../x.fkdatabase", false},
        {folder + "/Ann(0A1B)/../../x.fkdatabase", false},
        {folder + "X/Ann.fkdatabase", false},
        {folder + "/link/passwd", false},
        {"/etc/passwd", false},
        {"", false},
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(SafePath::isInside(path, folder), inside) << path;
    EXPECT_TRUE(SafePath::isInside(folder + "/Ann(0A1B)/Ann.fkdatabase", folder + "/"));
    EXPECT_FALSE(SafePath::isInside("/etc/passwd", ""));
}
