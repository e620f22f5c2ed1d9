/*
 * Checks the text that Generate writes for parsed trees and for trees built by hand. Leaves come
 * out without end tags, aggregates with both tags, and texts are escaped again. Generating stops
 * with error 2 when the handler says so and with error 4 when the tree is too deep.
 */
#include "SgmlTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {
std::string generated(const std::string& message) {
    CSgmlDocument document;
    EXPECT_TRUE(parseSgml(message, document)) << document.ErrorCode();
    CountingSgmlHandler handler;
    std::string text;
    EXPECT_TRUE(document.Generate(text, handler));
    return text;
}

// Handed out as a unique_ptr because LinkEndChild takes over the element it is given.
std::unique_ptr<CSgmlElement> element(const char* tag) {
    auto e = std::make_unique<CSgmlElement>();
    e->SetTag(tag);
    return e;
}
} // namespace

TEST(CSgmlGenerate, WritesLeavesWithoutClosingTags) {
    EXPECT_EQ(generated("<SIGNONINFO>\n<MIN>6\n<MAX>32\n</SIGNONINFO>"),
              "<SIGNONINFO><MIN>6<MAX>32</SIGNONINFO>");
}

TEST(CSgmlGenerate, RoundTripsEscapedTexts) {
    // The bare "&" in "1&2" is written as "&amp;", so the first output differs from the input and
    // only the second pass must reproduce it. The empty MEMO keeps its tag.
    std::string message = "<OFX><FI><ORG>A &amp; B &lt;x&gt;<FID>1&2</FI><MEMO></OFX>";
    std::string once = generated(message);
    EXPECT_EQ(once, "<OFX><FI><ORG>A &amp; B &lt;x&gt;<FID>1&amp;2</FI><MEMO></OFX>");
    EXPECT_EQ(generated(once), once);
}

TEST(CSgmlGenerate, WritesAnEmptyAggregateWithBothTags) {
    EXPECT_EQ(generated("<OFX><BANKTRANLIST></BANKTRANLIST></OFX>"),
              "<OFX><BANKTRANLIST></BANKTRANLIST></OFX>");
}

TEST(CSgmlGenerate, StopsWhenTheHandlerSaysSo) {
    CSgmlDocument document;
    ASSERT_TRUE(parseSgml("<OFX><CODE>1<CODE>2</OFX>", document));
    CountingSgmlHandler handler(1);
    std::string text;
    EXPECT_FALSE(document.Generate(text, handler));
    EXPECT_EQ(document.ErrorCode(), 2);
}

TEST(CSgmlGenerate, WritesHandMadeElementsAddedToAParsedTree) {
    CSgmlDocument document;
    ASSERT_TRUE(parseSgml("<OFX><STATUS><CODE>0</STATUS></OFX>", document));
    std::unique_ptr<CSgmlElement> status = element("STATUS");
    std::unique_ptr<CSgmlElement> code = element("CODE");
    code->SetData("1");
    status->LinkEndChild(std::move(code));
    document.LinkEndChild(std::move(status));
    CountingSgmlHandler handler;
    std::string text;
    EXPECT_TRUE(document.Generate(text, handler));
    EXPECT_EQ(text, "<OFX><STATUS><CODE>0</STATUS><STATUS><CODE>1</STATUS></OFX>");
}

TEST(CSgmlGenerate, RefusesATreeDeeperThanTheCap) {
    CSgmlDocument document;
    document.SetTag("OFX");
    std::unique_ptr<CSgmlElement> chain = element("CODE");
    chain->SetData("x");
    // Wraps the chain in one more STMTRS each turn, from the inside out. With kMaxDepth of them
    // around it, CODE lies one level beyond the cap. No parse has checked this tree, so Generate
    // has to count the depth itself.
    for (int i = 0; i < CSgmlElement::kMaxDepth; ++i) {
        std::unique_ptr<CSgmlElement> parent = element("STMTRS");
        parent->LinkEndChild(std::move(chain));
        chain = std::move(parent);
    }
    document.LinkEndChild(std::move(chain));
    CountingSgmlHandler handler;
    std::string text;
    EXPECT_FALSE(document.Generate(text, handler));
    EXPECT_EQ(document.ErrorCode(), 4);
}
