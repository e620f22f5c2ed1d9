/*
 * Tests how an XML answer becomes a nested dictionary: an element with child elements turns into a
 * dictionary, a leaf into its text, and siblings of one name into an array. The root's name is
 * dropped, and a malformed answer gives no value at all, not even the part read so far.
 */
#include "NQCXMLResponseParser.h"

#include <gtest/gtest.h>

namespace {
std::optional<Value::Dictionary> parse(const std::string& xml) {
    // The bytes are passed on unconverted, so the ISO-8859-1 case really holds the single byte E9,
    // expected back as the UTF-8 bytes C3 A9.
    std::vector<uint8_t> bytes(xml.begin(), xml.end());
    return NQCXMLResponseParser(bytes).parse();
}

// The root counts as a level: a depth of 2 gives one BANK inside another.
std::string nested(size_t depth) {
    std::string xml;
    for (size_t i = 0; i < depth; ++i)
        xml += "<BANK>";
    for (size_t i = 0; i < depth; ++i)
        xml += "</BANK>";
    return xml;
}
} // namespace

TEST(NQCXMLResponseParser, BuildsContainersListsAndTexts) {
    using D = Value::Dictionary;
    using A = Value::Array;
    struct Case {
        const char* what;
        std::string xml;
        D expected;
    } cases[] = {
        {"repeated leaf", "<R><A>1</A><A>2</A></R>", D{{"A", A{"1", "2"}}}},
        {"one bank", "<R><BANKS><BANK><UID>7</UID></BANK></BANKS></R>",
         D{{"BANKS", D{{"BANK", D{{"UID", "7"}}}}}}},
        {"two banks", "<R><BANKS><BANK><UID>7</UID></BANK><BANK><UID>8</UID></BANK></BANKS></R>",
         D{{"BANKS", D{{"BANK", A{D{{"UID", "7"}}, D{{"UID", "8"}}}}}}}},
        {"white space between elements",
         "<R>\n <V>12</V>\n <BANKS>\n  <BANK> <UID>7</UID> </BANK>\n </BANKS>\n</R>",
         D{{"V", "12"}, {"BANKS", D{{"BANK", D{{"UID", "7"}}}}}}},
        {"text in runs", "<R><V>a&amp;b<![CDATA[<c>]]>d</V></R>", D{{"V", "a&b<c>d"}}},
        {"repeated leaf in runs", "<R><A>1</A><A>x&amp;y</A><A>3</A></R>", D{{"A", A{"1", "x&y", "3"}}}},
        {"empty leaf", "<R><E/></R>", D{{"E", ""}}},
        {"text beside containers", "<R>stray<BANKS>more<BANK><UID>7</UID></BANK></BANKS></R>",
         D{{"BANKS", D{{"BANK", D{{"UID", "7"}}}}}}},
        {"declared encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><N>Caf\xE9</N></R>",
         D{{"N", "Caf\xC3\xA9"}}},
        {"only a root", "<R/>", D{}},
    };
    // A failed parse is replaced by a dictionary that no case expects. An empty one would not do,
    // as it is the right result for "only a root".
    for (const Case& c : cases)
        EXPECT_EQ(Value(parse(c.xml).value_or(D{{"failed", true}})), Value(c.expected)) << c.what;
}

TEST(NQCXMLResponseParser, AcceptsNestingUpToTheCap) {
    EXPECT_TRUE(parse(nested(NQCXMLResponseParser::kMaxDepth)));
}

TEST(NQCXMLResponseParser, GivesNothingForMalformedAnswers) {
    // The last text is one level deeper than the deepest that is accepted.
    const std::string malformed[] = {"",
                                     "not xml",
                                     "<R><A>1</R>",
                                     "<R></R><S/>",
                                     "<R><A>1</A>",
                                     nested(NQCXMLResponseParser::kMaxDepth + 1)};
    for (const std::string& xml : malformed)
        EXPECT_EQ(parse(xml), std::nullopt) << xml.substr(0, 40);
}
