/*
 * Covers how resource files are located, how a failed search is reported and whether the shipped
 * property lists have the shape their readers expect. The folder comes from an environment
 * variable if that is set, otherwise from the source tree. The tests therefore control the
 * variable through scoped objects and use a scratch folder when they need their own files.
 */
#include "FKBundle.h"

#include "EnvironmentScope.h"
#include "InternalInconsistencyException.h"
#include "PropertyList.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

namespace {
const std::string kSourceResources = std::string(FENMARK_SOURCE_DIR) + "/resources";

// Turns an assertion into its reason so that it can be compared as text. An empty result means the
// call went through; exceptions of another type are not caught and fail the test.
std::string refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const InternalInconsistencyException& e) {
        return e.reason();
    }
    return "";
}

TEST(FKBundleTest, DevelopmentBuildsFindTheSourceTree) {
    // The null value takes the variable out for this test, since one set outside would win over
    // the source tree.
    EnvironmentScope unset(FKBundle::kEnvironmentVariable, nullptr);
    EXPECT_EQ(FKBundle::resourceFolder(), kSourceResources);
    EXPECT_EQ(FKBundle::pathForResource("currencies", "plist"), kSourceResources + "/currencies.plist");
    EXPECT_EQ(FKBundle::pathForResource("currencies", "xml"), std::nullopt);
}

TEST(FKBundleTest, TheEnvironmentOverridesAndMissingFilesAreAssertions) {
    ScratchFolder folder;
    folder.write("classes.plist", "<plist><array/></plist>");
    {
        EnvironmentScope override(FKBundle::kEnvironmentVariable, folder.path().c_str());
        EXPECT_EQ(FKBundle::requirePath("classes", "plist", "no classes"), folder.file("classes.plist"));
        // The source tree has a currencies.plist, but the override replaces that folder and does
        // not add to it, so the lookup fails with the caller's text.
        EXPECT_EQ(refusal([] { FKBundle::requirePath("currencies", "plist", "no currencies"); }),
                  "no currencies");
    }
    // A folder that does not exist gives no folder at all, with no fallback to the source tree.
    // The reason then speaks of the bundle and not of the file asked for.
    EnvironmentScope missing(FKBundle::kEnvironmentVariable, folder.file("gone").c_str());
    EXPECT_EQ(FKBundle::resourceFolder(), std::nullopt);
    EXPECT_EQ(refusal([] { FKBundle::requirePath("classes", "plist", "no classes"); }),
              "Can't find bundle for class");
}

TEST(FKBundleTest, ResourcesHaveTheFormTheirReadersNeed) {
    for (const char* name :
         {"currencies", "transaction_types", "classes", "categories", "default_accounts"}) {
        std::optional<Value> list = PropertyList::readFile(kSourceResources + "/" + name + ".plist");
        ASSERT_TRUE(list && list->array() && !list->array()->empty()) << name;
        // Currencies may be known by their symbol, so either key will do.
        for (const Value& record : *list->array())
            EXPECT_TRUE(record.dictionary() && (record["name"].string() || record["symbol"].string()))
                << name;
    }
    // Unlike the record lists above, these may be empty as far as this loop is concerned; only the
    // type of each entry is checked.
    for (const char* name : {"account_types", "frequencies", "ParserKeys"}) {
        std::optional<Value> list = PropertyList::readFile(kSourceResources + "/" + name + ".plist");
        ASSERT_TRUE(list && list->array()) << name;
        for (const Value& title : *list->array())
            EXPECT_TRUE(title.string()) << name;
    }
    EXPECT_EQ(PropertyList::readFile(kSourceResources + "/frequencies.plist")->array()->size(), 10u);
    Value parserKeys = *PropertyList::readFile(kSourceResources + "/ParserKeys.plist");
    EXPECT_EQ(parserKeys, Value(Value::Array{"BANKS", "BANK"}));
    Value defaults = *PropertyList::readFile(kSourceResources + "/application_defaults.plist");
    EXPECT_EQ(defaults["showDecimals"], Value(true));
}

// The bundle's lists of texts (the frequency titles, the directory's container elements) are read as
// the files hold them; a missing or malformed file gives none.
TEST(FKBundleTest, ListsOfTextsAreReadFromTheBundle) {
    ScratchFolder folder;
    folder.write("frequencies.plist",
                 "<plist><array><string>Never</string><string>Hourly</string></array></plist>");
    // A dictionary where an array is expected counts as malformed and gives an empty list, just as
    // account_types does, which this folder lacks.
    folder.write("ParserKeys.plist", "<plist><dict/></plist>");
    EnvironmentScope override(FKBundle::kEnvironmentVariable, folder.path().c_str());
    EXPECT_EQ(FKBundle::stringList("frequencies"), (std::vector<std::string>{"Never", "Hourly"}));
    EXPECT_TRUE(FKBundle::stringList("ParserKeys").empty());
    EXPECT_TRUE(FKBundle::stringList("account_types").empty());
}
} // namespace
