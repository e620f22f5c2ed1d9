#include "LoadedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// A library found with all its functions is loaded and they can be called; a missing library or
// function leaves it unloaded, with a reason that names what is missing.
TEST(LoadedLibraryTest, LoadsWhatIsThereAndNamesWhatIsMissing) {
    LoadedLibrary libc("libc.so.6");
    size_t (*length)(const char*) = nullptr;
    libc.find(length, "strlen");
    ASSERT_TRUE(libc.loaded()) << libc.failure();
    EXPECT_EQ(length("ledger"), 6u);

    void (*none)() = nullptr;
    libc.find(none, "no_such_function_here");
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(libc.loaded());
    EXPECT_NE(libc.failure().find("libc.so.6 lacks no_such_function_here"), std::string::npos);

    LoadedLibrary missing("libno-such-library.so.1");
    missing.find(length, "strlen");
    EXPECT_EQ(length, nullptr);
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.failure().find("libno-such-library.so.1"), std::string::npos);
}
