/*
 * Parses small OFX messages into a CSgmlDocument and checks the tree by path, by sibling or by the
 * text generated from it. Messages written differently are compared through their generated text,
 * so two equal strings stand for two equal trees. A failed parse or lookup is judged by ErrorCode
 * and ErrorText: 2 after a stop by the handler, 3 for a path without text, 4 for a malformed
 * message. Cases that need the stream position or a handler of their own call Parse directly. The
 * tag table is tested last, by itself, because the parse decides by it what is an aggregate and
 * what a leaf.
 */
#include "SgmlTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// CODE and SEVERITY are leaves without end tags, so the text "0" ends where the next tag begins.
// Paths start below the root: they begin with SIGNONMSGSRSV1, not with OFX.
const std::string kSignOn = "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS></SONRS>"
                            "</SIGNONMSGSRSV1></OFX>";

// Returns a copy because the document is local and a view must not be used after it is gone.
// "(none)" keeps a missing element apart from one whose text is empty. A failed parse is recorded
// but does not end the calling test.
std::string textAt(const std::string& message, const char* path) {
    CSgmlDocument document;
    EXPECT_TRUE(parseSgml(message, document)) << document.ErrorCode() << " " << document.ErrorText();
    std::optional<std::string_view> text = document.GetElementText(path);
    return text ? std::string(*text) : "(none)";
}

// The depth counts the STMTRS levels below the root and not the root itself: nested(2) gives
// <OFX><STMTRS><STMTRS></STMTRS></STMTRS></OFX>, three open tags at its deepest.
std::string nested(int depth) {
    std::string text = "<OFX>";
    for (int i = 0; i < depth; ++i)
        text += "<STMTRS>";
    for (int i = 0; i < depth; ++i)
        text += "</STMTRS>";
    return text + "</OFX>";
}
} // namespace

TEST(CSgmlDocument, ReadsLeafTextsByPath) {
    EXPECT_EQ(textAt(kSignOn, "SIGNONMSGSRSV1/SONRS/STATUS/CODE"), "0");
    EXPECT_EQ(textAt(kSignOn, "SIGNONMSGSRSV1/SONRS/STATUS/SEVERITY"), "INFO");
}

TEST(CSgmlDocument, IgnoresLineEndsAndBlanksAroundTagsAndTexts) {
    // The same elements as kSignOn, with line ends, tabs and blanks before the root, between tags
    // and on both sides of the texts. The text " 0 \r\n" has to be stored as "0", or the generated
    // messages would differ.
    std::string spaced =
        "\r\n<OFX>\r\n  <SIGNONMSGSRSV1>\n<SONRS> <STATUS>\n\t<CODE> 0 \r\n<SEVERITY>\tINFO\n"
        "</STATUS>\n</SONRS></SIGNONMSGSRSV1>\n</OFX>\n";
    CSgmlDocument plain, loose;
    ASSERT_TRUE(parseSgml(kSignOn, plain));
    ASSERT_TRUE(parseSgml(spaced, loose));
    CountingSgmlHandler handler;
    std::string a, b;
    ASSERT_TRUE(plain.Generate(a, handler));
    ASSERT_TRUE(loose.Generate(b, handler));
    EXPECT_EQ(a, b);
}

// Each spelling is parsed and generated again, and must give what kSignOn gives. That works
// because generating writes neither comments nor end tags of leaves, so a difference in the result
// is a difference in the tree.
TEST(CSgmlDocument, ReadsClosedLeavesCommentsAndAggregatesLeftOpenAsThePlainMessage) {
    const std::string variants[] = {
        // Leaf elements closed, as many bank files write them.
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS></SONRS>"
        "</SIGNONMSGSRSV1></OFX>",
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0\n  </CODE>\n<SEVERITY>INFO</STATUS></SONRS>"
        "</SIGNONMSGSRSV1></OFX>",
        // Comments between tags and after texts.
        "<!-- response --><OFX><SIGNONMSGSRSV1><SONRS><!-- a <b> c --><STATUS><CODE>0 <!-- OK -->"
        "<SEVERITY>INFO</STATUS></SONRS></SIGNONMSGSRSV1></OFX>",
        // STATUS never closed: its parent's end tag ends it.
        "<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</SONRS></SIGNONMSGSRSV1></OFX>",
    };
    CSgmlDocument plain;
    ASSERT_TRUE(parseSgml(kSignOn, plain));
    CountingSgmlHandler handler;
    std::string expected;
    ASSERT_TRUE(plain.Generate(expected, handler));
    for (const std::string& variant : variants) {
        // A new document for each variant, so that neither elements nor an error of the one before
        // can reach the next.
        CSgmlDocument document;
        ASSERT_TRUE(parseSgml(variant, document)) << variant << ": " << document.ErrorText();
        std::string generated;
        ASSERT_TRUE(document.Generate(generated, handler));
        EXPECT_EQ(generated, expected) << variant;
    }
}

// An entity counts only with its semicolon: "x&amp" stays as written, and so does a lone "&".
// "&nbsp;" becomes a plain blank, which is dropped at the edge of a text but kept inside it:
// "&nbsp;X" reads "X", while "1&nbsp;&nbsp;2" keeps two blanks. In "&&amp;" the first "&" stands
// for itself and the second begins an entity.
TEST(CSgmlDocument, DecodesEntitiesInTexts) {
    struct Case {
        const char* written;
        const char* text;
    } cases[] = {
        {"Smith &amp; Sons", "Smith & Sons"},
        {"A&B", "A&B"},
        {"&nbsp;X", "X"},
        {"1&nbsp;&nbsp;2", "1  2"},
        {"&lt;b&gt;", "<b>"},
        {"x&amp", "x&amp"},
        {"&nbsp", "&nbsp"},
        {"&&amp;", "&&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textAt(std::string("<OFX><NAME>") + c.written + "</OFX>", "NAME"), c.text) << c.written;
}

// The parse looks for an "&" once for all the texts before it; every text still decodes as its own.
TEST(CSgmlDocument, DecodesEachTextWhereverTheEntitiesOfAMessageLie) {
    // Texts with and without entities alternate, so a result remembered from one text and wrongly
    // used for the next shows up. The "&amp;" in the comment belongs to no text, which leaves
    // ADDR2 as "x", and the "&" behind the root's end tag is not read at all. POSTALCODE loses
    // both its decoded blanks and reads "f".
    std::string message = "<OFX><NAME>&amp;1<MEMO>plain<ADDR1>a &lt;b&gt;<ADDR2>x<!-- a &amp; b --><ADDR3>y"
                          "<CITY>c &amp; d<STATE>e<POSTALCODE>&nbsp;f&nbsp;</OFX> & g";
    CSgmlDocument document;
    ASSERT_TRUE(parseSgml(message, document));
    std::pair<const char*, const char*> texts[] = {
        {"NAME", "&1"}, {"MEMO", "plain"}, {"ADDR1", "a <b>"}, {"ADDR2", "x"},
        {"ADDR3", "y"}, {"CITY", "c & d"}, {"STATE", "e"},     {"POSTALCODE", "f"},
    };
    for (auto [path, text] : texts)
        EXPECT_EQ(document.GetElementText(path), text) << path;
}

// A stored profile's document outlives the text it was read from.
TEST(CSgmlDocument, TextsOutliveTheParsedBytes) {
    // Declared outside the block so that it is still alive when the message string has been
    // destroyed.
    CSgmlDocument document;
    {
        std::string message = "<OFX><SONRS><CODE> 0 <MESSAGE>Smith &amp; Sons</SONRS><NAME>Payee</OFX>";
        ASSERT_TRUE(parseSgml(message, document));
        // Overwrites the bytes at the same length before they are freed. A text that still pointed
        // into them would now read as "#" characters instead of passing by luck on memory not yet
        // reused.
        message.assign(message.size(), '#');
    }
    EXPECT_EQ(*document.GetElementText("SONRS/CODE"), "0");
    EXPECT_EQ(*document.GetElementText("SONRS/MESSAGE"), "Smith & Sons");
    EXPECT_EQ(*document.GetElementText("NAME"), "Payee");
}

// The MEMO between the two STMTTRN entries makes the search by tag pass over a sibling with
// another name. After the last match it gives null, which is what ends a loop over the entries.
TEST(CSgmlDocument, WalksRepeatedElementsBySibling) {
    CSgmlDocument document;
    ASSERT_TRUE(
        parseSgml("<OFX><STMTTRN><FITID>1</STMTTRN><MEMO>m<STMTTRN><FITID>2</STMTTRN></OFX>", document));
    const CSgmlElement* first = document.FirstChildElement("STMTTRN");
    ASSERT_NE(first, nullptr);
    const CSgmlElement* second = first->NextSiblingElement("STMTTRN");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second->GetElementText("FITID"), "2");
    EXPECT_EQ(second->NextSiblingElement("STMTTRN"), nullptr);
}

TEST(CSgmlDocument, ReadsNothingAfterTheRootsClosingTag) {
    EXPECT_EQ(textAt("<OFX><CODE>7</OFX>trailing <junk", "CODE"), "7");

    // The stream stops right after the closing tag, or where a malformed message failed.
    std::string message = "header\n<OFX><CODE>7</OFX>trailing <junk";
    ReadOnlyMemoryStream stream(message.data(), message.size());
    // Skips "header\n", which is seven characters, so the parse begins at <OFX>. The position
    // checked below still counts from the start of the whole stream, not from here.
    stream.Seek(7);
    CSgmlDocument document;
    CountingSgmlHandler handler;
    ASSERT_TRUE(document.Parse(stream, COfxSgmlTagTable(), handler));
    EXPECT_EQ(stream.ReadCharPosition(), message.find("trailing"));

    std::string malformed = "<OFX><CODE>7<WHATEVER>8</OFX>";
    ReadOnlyMemoryStream failing(malformed.data(), malformed.size());
    CSgmlDocument refused;
    EXPECT_FALSE(refused.Parse(failing, COfxSgmlTagTable(), handler));
    EXPECT_EQ(refused.ErrorText(), "WHATEVER");
    // The unknown tag has been read up to its ">" when the parse gives up, so the stream stands at
    // the "8" behind it.
    EXPECT_EQ(failing.ReadCharPosition(), malformed.find("8"));
}

TEST(CSgmlDocument, MissingPathsAndAggregatesGiveNoTextWithError3) {
    CSgmlDocument document;
    ASSERT_TRUE(parseSgml(kSignOn, document));
    // STATUS exists but holds elements instead of text, and reports the same error as a path that
    // leads nowhere.
    EXPECT_EQ(document.GetElementText("SIGNONMSGSRSV1/SONRS/STATUS"), std::nullopt);
    EXPECT_EQ(document.ErrorCode(), 3);
    // A second document, because the first already carries error 3 and would pass the next check
    // whatever GetElement did.
    CSgmlDocument other;
    ASSERT_TRUE(parseSgml(kSignOn, other));
    EXPECT_EQ(other.GetElement("SIGNONMSGSRSV1/NOPE/CODE"), nullptr);
    EXPECT_EQ(other.ErrorCode(), 3);
}

// The error text names the offending tag, with its slash if it is an end tag. It is empty where
// the message ran out or went beyond a cap, and also for MSGBODY, which the tag table knows but
// the parse refuses.
TEST(CSgmlDocument, RefusesMalformedMessages) {
    struct Case {
        std::string message;
        const char* errorText;
    } cases[] = {
        {"<OFX><FOO>1</OFX>", "FOO"},                                     // unknown tag
        {"<CODE>0", "CODE"},                                              // first tag not an aggregate
        {"<ofx></ofx>", "ofx"},                                           // tags are case-sensitive
        {"<OFX><SONRS><CODE>0</SEVERITY></SONRS></OFX>", "/SEVERITY"},    // closes what is not open
        {"<OFX><SONRS><CODE>0</CODE></CODE></SONRS></OFX>", "/CODE"},     // closes a leaf twice
        {"<OFX><SONRS></STATUS></OFX>", "/STATUS"},                       // closes an aggregate not open
        {"<OFX><!-- never ends <CODE>0</OFX>", ""},                       // a comment runs to the end
        {"<OFX><MSGBODY>x</OFX>", ""},                                    // MSGBODY
        {"<OFX><SONRS><CODE>0", ""},                                      // text runs to the end
        {"<OFX><SONRS><CODE>0<SEVERITY>INFO</SONRS>", ""},                // root never closed
        {"<OFX><SONRS", ""},                                              // ends inside a tag
        {"", ""},                                                         // nothing at all
        {"<OFX><" + std::string(5000, 'A') + ">1</OFX>", ""},             // tag beyond the cap
        {"<OFX><NAME>" + std::string((1 << 20) + 1, 'x') + "</OFX>", ""}, // text beyond the cap
        {nested(CSgmlElement::kMaxDepth + 1), ""},                        // nesting beyond the cap
    };
    // The messages are cut to 60 characters in the output because the one with the long text has
    // more than a million.
    for (const Case& c : cases) {
        CSgmlDocument document;
        EXPECT_FALSE(parseSgml(c.message, document)) << c.message.substr(0, 60);
        EXPECT_EQ(document.ErrorCode(), 4) << c.message.substr(0, 60);
        EXPECT_EQ(document.ErrorText(), c.errorText) << c.message.substr(0, 60);
    }
}

// Together with the kMaxDepth + 1 row above this fixes the limit on both sides: kMaxDepth
// aggregates below the root pass, one more is refused.
TEST(CSgmlDocument, AcceptsNestingUpToTheCap) {
    CSgmlDocument document;
    EXPECT_TRUE(parseSgml(nested(CSgmlElement::kMaxDepth), document));
}

TEST(CSgmlDocument, StopsWhenTheHandlerSaysSo) {
    CSgmlDocument document;
    // With 0 the handler stops the parse before a first child is linked. With 3, below, it stops
    // further on and the error code must be the same.
    EXPECT_FALSE(parseSgml(kSignOn, document, 0));
    EXPECT_EQ(document.ErrorCode(), 2);
    EXPECT_EQ(document.FirstChild(), nullptr);

    CSgmlDocument later;
    EXPECT_FALSE(parseSgml(kSignOn, later, 3));
    EXPECT_EQ(later.ErrorCode(), 2);
}

// The document is destroyed at the end of the test. Running out of stack there would not fail a
// check but crash the test program.
TEST(CSgmlDocument, KeepsALongListOfSiblings) {
    std::string message = "<OFX><BANKTRANLIST>";
    for (int i = 0; i < 200000; ++i)
        message += "<STMTTRN><FITID>1</STMTTRN>";
    message += "</BANKTRANLIST></OFX>";
    CSgmlDocument document;
    EXPECT_TRUE(parseSgml(message, document)); // and is destroyed without recursing per sibling
}

TEST(CSgmlDocument, LetsTheHandlerDropTheChildrenOfAnAggregateItHasRead) {
    // Takes each entry's FITID and lets its children go; what comes after them stays whole.
    struct TakingHandler : CSgmlElement::MParseEventHandler {
        std::vector<std::string> fitIds;
        bool Progress(unsigned short) override { return true; }
        // Returning true lets the children of the aggregate go, while the aggregate itself stays
        // in the tree. The FITID therefore has to be copied into a string before the return.
        bool AggregateRead(const CSgmlElement& aggregate) override {
            if (aggregate.Tag() != "STMTTRN") return false;
            fitIds.emplace_back(aggregate.GetElementText("FITID").value_or("(none)"));
            return true;
        }
    } handler;
    std::string message = "<OFX><BANKTRANLIST>";
    for (int i = 0; i < 300; ++i)
        message += "<STMTTRN><FITID>F" + std::to_string(i) + "<PAYEE><NAME>N</PAYEE></STMTTRN>";
    message += "</BANKTRANLIST><LEDGERBAL><BALAMT>1.00</LEDGERBAL></OFX>";
    CSgmlDocument document;
    ReadOnlyMemoryStream stream(message.data(), message.size());
    ASSERT_TRUE(document.Parse(stream, COfxSgmlTagTable(), handler));
    ASSERT_EQ(handler.fitIds.size(), 300u);
    EXPECT_EQ(handler.fitIds.front(), "F0");
    EXPECT_EQ(handler.fitIds.back(), "F299");
    // All 300 entries must still be linked as siblings, each without children. The balance behind
    // the list shows that dropping them did not damage what was read later.
    int entries = 0;
    for (const CSgmlElement* entry = document.GetElement("BANKTRANLIST/STMTTRN"); entry;
         entry = entry->NextSiblingElement("STMTTRN"), ++entries)
        EXPECT_EQ(entry->FirstChild(), nullptr);
    EXPECT_EQ(entries, 300);
    EXPECT_EQ(document.GetElementText("LEDGERBAL/BALAMT"), "1.00");
}

TEST(COfxSgmlTagTable, FindsEveryTagByItsExactName) {
    COfxSgmlTagTable table;
    // Looks up each name of the table and expects the kind from its own row, so a name listed
    // twice with different kinds would fail here too.
    for (size_t i = 0; i < table.TableSize(); ++i)
        EXPECT_EQ(table.Lookup(table.Table()[i].name), table.Table()[i].kind) << table.Table()[i].name;
    EXPECT_EQ(table.Lookup("OFX"), CSgmlTagTable::kAggregate);
    // The one mixed-case name checked here: "TCode" is known and "TCODE" is not, so a lookup must
    // not fold case.
    EXPECT_EQ(table.Lookup("TCode"), CSgmlTagTable::kElement);
    EXPECT_EQ(table.Lookup("MSGBODY"), CSgmlTagTable::kMsgBody);
    EXPECT_EQ(table.Lookup("ofx"), CSgmlTagTable::kUnknown);
    EXPECT_EQ(table.Lookup("TCODE"), CSgmlTagTable::kUnknown);
    EXPECT_EQ(table.Lookup(""), CSgmlTagTable::kUnknown);
    // Names a byte longer, shorter or different from known ones, at each length the hash reads apart,
    // and of a known name's size differing only in its eighth byte or past it.
    for (std::string_view nearMiss : {"O", "OF", "OFXX", "MEM0", "STMTTR", "STMTTRNX", "DTPOSTED ",
                                      "DTPOSTEX", "BANKTRANLISTS", "BANKTRANLISX"})
        EXPECT_EQ(table.Lookup(nearMiss), CSgmlTagTable::kUnknown) << nearMiss;
}
