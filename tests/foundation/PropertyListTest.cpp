/*
 * Checks that values survive the way to bytes and back in the XML and binary formats, that foreign
 * XML is read, and that reals ignore the locale. The two directions fail differently: toBytes
 * throws invalid_argument for a value that the format cannot hold, while fromBytes and readFile
 * return an empty optional for bytes or files that are no property list. The round trips share one
 * value holding every type.
 */
#include "PropertyList.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

namespace {
using Format = PropertyList::Format;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// One value of every type, with the edges each type has.
Value everyType(Date date) {
    // Empty containers sit inside another dictionary, so they are tested as members and not as the
    // whole document.
    Value::Dictionary nested{{"empty array", Value::Array{}}, {"empty dictionary", Value::Dictionary{}}};
    return Value::Dictionary{
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", -5},
        {"largest", std::numeric_limits<int64_t>::max()},
        {"smallest", std::numeric_limits<int64_t>::min()},
        {"real", 0.1},
        {"huge real", -2.5e300},
        {"whole real", 13.0},
        {"text", "Z\u00FCrich \u20AC & <b>"},
        {"empty text", ""},
        {"date", date},
        {"data", Value::Data{0x00, 0xFF, 0x10, 0x00}},
        {"empty data", Value::Data{}},
        {"array", Value::Array{1, "two", 3.5, Value::Array{false}}},
        {"nested", nested},
        {"unicode key \u00E9", 1},
    };
}

// The C library keeps the search path of a locale loaded through LOCPATH for good.
locale_t newlocaleKeepingItsLeak(const char* name) {
#ifdef __SANITIZE_ADDRESS__
    // Turns leak tracking off until the end of this function, so leaks elsewhere in the test are
    // still found.
    __lsan::ScopedDisabler disabled;
#endif
    return newlocale(LC_ALL_MASK, name, locale_t{});
}

// The parameter is a format and a date in seconds from the start of 2001; the date differs because
// the formats keep different precision.
class PropertyListRoundTrip : public ::testing::TestWithParam<std::pair<Format, double>> {};
} // namespace

// XML holds dates to the second, binary to the microsecond, before 2001 as well.
INSTANTIATE_TEST_SUITE_P(PropertyList, PropertyListRoundTrip,
                         ::testing::Values(std::pair{Format::Xml, 788918400.0},
                                           std::pair{Format::Xml, -86400.0 * 365},
                                           std::pair{Format::Binary, 788918400.25},
                                           std::pair{Format::Binary, -1234567.5}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique within the suite, so the name is built from the format
                             // and the sign.
                             return std::string(info.param.first == Format::Xml ? "Xml" : "Binary") +
                                    (info.param.second < 0 ? "DateBefore2001" : "DateAfter2001");
                         });

TEST_P(PropertyListRoundTrip, EveryTypeComesBackAsItWent) {
    // 788918400 is the start of 2026. The binary case adds a quarter of a second, which must come
    // back, while the XML cases use whole seconds.
    auto [format, seconds] = GetParam();
    Value value = everyType(Date(seconds));
    std::optional<Value> back = PropertyList::fromBytes(PropertyList::toBytes(value, format));
    // Stops here on an empty result, which the next line could not dereference.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
}

TEST(PropertyList, ReadsTheXmlThatOtherProgramsWrite) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>0A1B</key>
	<string>Ann</string>
	<key>when</key>
	<date>2026-01-02T03:04:05Z</date>
	<key>bytes</key>
	<data>AAEC/w==</data>
	<key>flag</key>
	<true/>
	<key>count</key>
	<integer>-12</integer>
	<key>size</key>
	<real>13.5</real>
</dict>
</plist>
)";
    // 1767323045 is 2026-01-02 03:04:05 in UTC, so the trailing Z must be honoured whatever the
    // local zone.
    Value expected = Value::Dictionary{{"0A1B", "Ann"},
                                       {"when", Date::fromUnixTime(1767323045)},
                                       {"bytes", Value::Data{0, 1, 2, 255}},
                                       {"flag", true},
                                       {"count", -12},
                                       {"size", 13.5}};
    EXPECT_EQ(PropertyList::fromBytes(bytesOf(xml)), expected);
}

TEST(PropertyList, XmlKeepsDatesToTheWholeSecond) {
    std::optional<Value> back =
        PropertyList::fromBytes(PropertyList::toBytes(Value::Array{Date(100.75)}, Format::Xml));
    ASSERT_TRUE(back);
    // The fraction is cut off, not rounded: 100.75 becomes 100, where rounding would give 101.
    EXPECT_EQ(*back, Value(Value::Array{Date(100)}));
}

TEST(PropertyList, WhatIsNoPropertyListReadsAsNothing) {
    std::vector<uint8_t> binary = PropertyList::toBytes(everyType(Date(0)), Format::Binary);
    // The front half still begins like a valid binary list but lacks the trailer at the end, which
    // locates the objects.
    std::vector<uint8_t> truncatedBinary(binary.begin(), binary.begin() + binary.size() / 2);
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", bytesOf("users: Ann")},
        {"cut XML", bytesOf("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>")},
        {"cut binary", truncatedBinary},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(PropertyList::fromBytes(bytes)) << name;
}

TEST(PropertyList, RefusesWhatItCannotHold) {
    // Null has no counterpart in a property list, and it is refused inside nested containers as
    // well as at the top.
    EXPECT_THROW(PropertyList::toBytes(Value(), Format::Xml), std::invalid_argument);
    EXPECT_THROW(PropertyList::toBytes(Value::Dictionary{{"a", Value::Array{Value()}}}, Format::Binary),
                 std::invalid_argument);
    // 3e9 seconds after 2001 falls in 2096, which must raise an error rather than be stored as
    // another date.
    EXPECT_THROW(PropertyList::toBytes(Value::Array{Date(3e9)}, Format::Binary), std::invalid_argument);
}

TEST(PropertyList, FilesRoundTripAndAMissingOrBrokenFileReadsAsNothing) {
    ScratchFolder folder;
    Value users = Value::Dictionary{{"0A1B", "Ann"}, {"77FF", "Bob"}};
    PropertyList::writeFile(folder.file("users"), users);
    EXPECT_EQ(PropertyList::readFile(folder.file("users")), users);
    // Without a format argument the file is written as XML.
    EXPECT_EQ(folder.read("users").rfind("<?xml", 0), 0u);
    EXPECT_FALSE(PropertyList::readFile(folder.file("absent")));
    EXPECT_FALSE(PropertyList::readFile(folder.write("broken", "<plist><dict><key>")));
    // A directory counts as unreadable and gives nothing, just as a missing file does.
    EXPECT_FALSE(PropertyList::readFile(folder.path().string()));
}

// A user whose locale writes decimal commas must still read "13.5" as 13.5. The test builds such a
// locale when the system has none.
TEST(PropertyList, RealsDoNotDependOnTheLocale) {
    ScratchFolder folder;
    locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t{});
    if (!german) {
        // Compiles the locale into the scratch folder, which needs no special rights. If localedef
        // or its sources are missing, german stays null and the test is skipped.
        std::string command =
            "localedef -i de_DE -f UTF-8 " + folder.file("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            // LOCPATH makes the C library search the scratch folder. It is unset right after the
            // load, so later lookups use the system's locales.
            setenv("LOCPATH", folder.path().c_str(), 1);
            german = newlocaleKeepingItsLeak("de_DE.UTF-8");
            unsetenv("LOCPATH");
        }
    }
    if (!german) GTEST_SKIP() << "no German locale";
    // Switches the locale of this thread alone. Both directions run under it: a writer that
    // followed it would produce "13,5", and a reader would stop at the point and get 13.
    locale_t previous = uselocale(german);
    Value value = Value::Array{13.5, -0.25};
    std::optional<Value> back = PropertyList::fromBytes(PropertyList::toBytes(value, Format::Xml));
    // The old locale must be back in use before the German one is freed. The comparison waits
    // until after that, so a failure is not reported under the changed locale.
    uselocale(previous);
    freelocale(german);
    EXPECT_EQ(back, value);
}
