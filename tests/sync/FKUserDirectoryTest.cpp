#include "FKUserDirectory.h"

#include "DocumentsFolder.h"
#include "SafePath.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {
using User = FKUserDirectory::User;
const User kStandalone{"Standalone", ""};

struct ResolveCase {
    const char* what;
    HandheldUsersList::Users users;
    std::string name, hint;
    User expected;
};

class FKUserDirectoryResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(FKUserDirectoryResolve, ANameStandsForOneDevice) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(FKUserDirectory(c.users).resolve(c.name, c.hint), c.expected) << c.what;
}

const HandheldUsersList::Users kTwoAnns{{"0A1B", "Ann"}, {"0C0C", "Ann"}, {"9F9F", "Bob"}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FKUserDirectoryResolve,
    ::testing::Values(ResolveCase{"first device in key order", kTwoAnns, "Ann", "", {"Ann", "0A1B"}},
                      ResolveCase{"the hinted device", kTwoAnns, "Ann", "0C0C", {"Ann", "0C0C"}},
                      ResolveCase{"a hint of another name", kTwoAnns, "Ann", "9F9F", {"Ann", "0A1B"}},
                      ResolveCase{"an unknown hint", kTwoAnns, "Bob", "FFFF", {"Bob", "9F9F"}},
                      ResolveCase{"case counts", kTwoAnns, "ann", "", kStandalone},
                      ResolveCase{"a name not in the list", kTwoAnns, "Carl", "0A1B", kStandalone},
                      ResolveCase{"no name", kTwoAnns, "", "", kStandalone},
                      ResolveCase{"no users", {}, "Ann", "0A1B", kStandalone}));

TEST(FKUserDirectory, TitlesNameTheDeviceOnlyWhenANameHasTwo) {
    FKUserDirectory directory(kTwoAnns);
    EXPECT_EQ(directory.title({"Ann", "0C0C"}), "Ann (0C0C)");
    EXPECT_EQ(directory.title({"Bob", "9F9F"}), "Bob");
    EXPECT_EQ(directory.title(kStandalone), "Standalone");
    EXPECT_EQ(directory.palmUsers(), (std::vector<std::string>{"Ann", "Bob"}));
    FKUserDirectory mixed({{"1", "bob"}, {"2", "Al"}, {"3", "Carl"}});
    EXPECT_EQ(mixed.palmUsers(), (std::vector<std::string>{"Al", "bob", "Carl"}));
}

TEST(FKUserDirectory, TheCurrentUserIsTheOneChosenElseTheFirstWhichIsThenStored) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    FKUserDirectory directory(kTwoAnns);
    EXPECT_EQ(directory.currentUser(defaults), (User{"Ann", "0A1B"}));
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneUser"), "Ann");
    EXPECT_EQ(defaults.stringForKey("CurrentIPhoneDevice"), "0A1B");

    FKUserDirectory::storeCurrentUser(defaults, {"Ann", "0C0C"});
    EXPECT_EQ(directory.currentUser(defaults), (User{"Ann", "0C0C"}));
    EXPECT_EQ(FKUserDirectory({}).currentUser(defaults), kStandalone);

    UserDefaults empty(folder.file("other.plist"));
    EXPECT_EQ(FKUserDirectory({}).currentUser(empty), kStandalone);
    EXPECT_TRUE(empty.objectForKey("CurrentIPhoneUser").isNull());
}

TEST(FKUserDirectory, APathMakesThePrivateUserFolderAndHostileNamesStayInside) {
    std::string base = DocumentsFolder::path() + "/Fenmark Desktop";
    EXPECT_EQ(FKUserDirectory::databaseName({"Bob", "9F9F"}), "Bob(9F9F)/Bob");
    EXPECT_EQ(FKUserDirectory::databaseName(kStandalone), "Standalone");
    EXPECT_EQ(FKUserDirectory::databasePath(kStandalone), base + "/Standalone.fkdatabase");

    std::string bob = FKUserDirectory::databasePath({"Bob", "9F9F"});
    EXPECT_EQ(bob, base + "/Bob(9F9F)/Bob.fkdatabase");
    struct stat info {};
    ASSERT_EQ(::stat((base + "/Bob(9F9F)").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    for (User hostile : {User{"../../x", "0A"}, User{"..", "../.."}, User{"a/b", "/etc"}}) {
        std::string path = FKUserDirectory::databasePath(hostile);
        EXPECT_TRUE(SafePath::isInside(path, base)) << path;
        EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path())) << path;
    }
}
} // namespace
