/*
 * Tests the HTTP client against a LoopbackServer, which gives a prepared answer and records the
 * requests it receives. Two calls are covered: postMessageToUrl sends an OFX message and hands
 * back the raw body, while postFiUpdateNew fetches XML and hands back a dictionary. Both go
 * through one shared communicator, so a cookie set by one answer is there for the next request. A
 * failure shows as an empty optional.
 */
#include "NQServerCommunicator.h"
#include "LoopbackServer.h"
#include "TrustedTestCertificate.h"

#include <gtest/gtest.h>

namespace {
// Keeps a missing answer apart from an empty one: nullopt when the request failed, an empty string
// when the body had no bytes.
std::optional<std::string> post(const std::string& url, const std::string& message = "<OFX></OFX>") {
    std::optional<std::vector<uint8_t>> answer =
        NQServerCommunicator::sharedCommunicator().postMessageToUrl(url, {message.begin(), message.end()});
    if (!answer) return std::nullopt;
    return std::string(answer->begin(), answer->end());
}

LoopbackServer::Options answering(std::string body) {
    LoopbackServer::Options options;
    options.body = std::move(body);
    return options;
}
} // namespace

TEST(NQServerCommunicator, PostsOverHttp10WithTheOfxHeadersAndTheBodyUnchanged) {
    LoopbackServer server(answering("the answer"));
    // The byte E9 is not valid UTF-8 on its own, and the line ends are CRLF, so a conversion of
    // text or line ends on the way would show.
    std::string message = "OFXHEADER:100\r\n\r\n<OFX>\xE9</OFX>";
    EXPECT_EQ(post(server.url("/ofx/server"), message), "the answer");
    std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_TRUE(request.starts_with("POST /ofx/server HTTP/1.0\r\n")) << request;
    // Each header must stand further on than the one before, which fixes their order. Zero is a
    // fair start, as the request line takes that position.
    size_t previous = 0;
    for (const char* header :
         {"Content-Type: application/x-ofx\r\n", "Accept: application/x-ofx, */*\r\n",
          "Accept-Language: en\r\n", "Connection: close\r\n",
          "User-Agent: Mozilla/5.0 (compatible; MSIE 5.01; Windows 2000; Fenmark 4.0\r\n"}) {
        size_t at = request.find(header);
        ASSERT_NE(at, std::string::npos) << header << request;
        EXPECT_GT(at, previous) << header;
        previous = at;
    }
    EXPECT_NE(request.find("Accept-Encoding: gzip\r\n"), std::string::npos);
    // The blank line directly before the message and nothing after it show that the body was sent
    // whole and alone.
    EXPECT_TRUE(request.ends_with("\r\n\r\n" + message));
}

TEST(NQServerCommunicator, ReturnsTheBodyOfAnErrorPage) {
    LoopbackServer::Options options = answering("<html>Internal error</html>");
    // A status of 500 does not count as a failure: the caller gets the page as it would any other
    // answer.
    options.status = "500 Internal Server Error";
    options.headers = {"Content-Type: text/html"};
    LoopbackServer server(options);
    EXPECT_EQ(post(server.url()), "<html>Internal error</html>");
}

TEST(NQServerCommunicator, InflatesCompressedAnswers) {
    LoopbackServer::Options options = answering("a compressed answer");
    options.gzip = true;
    LoopbackServer server(options);
    EXPECT_EQ(post(server.url()), "a compressed answer");
}

TEST(NQServerCommunicator, GivesNothingWhenNoServerAnswers) {
    // The server lives only in the inner block, so its address is copied out and nobody listens
    // there by the time of the post.
    std::string url;
    {
        LoopbackServer server(answering(""));
        url = server.url();
    }
    EXPECT_EQ(post(url), std::nullopt);
}

TEST(NQServerCommunicator, EndsAnAnswerBeyondTheSizeCap) {
    LoopbackServer::Options options;
    // One byte more than the cap. The whole answer is given up, not cut to the allowed size.
    options.responseSize = NQServerCommunicator::kMaxResponseBytes + 1;
    LoopbackServer server(options);
    EXPECT_EQ(post(server.url()), std::nullopt);
}

TEST(NQServerCommunicator, SendsCookiesBack) {
    LoopbackServer::Options options = answering("ok");
    options.headers = {"Set-Cookie: session=abc123; Path=/"};
    LoopbackServer server(options);
    ASSERT_EQ(post(server.url()), "ok");
    ASSERT_EQ(post(server.url()), "ok");
    std::vector<std::string> requests = server.requests();
    // Stops the test before requests[1] is read when a request is absent.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].find("Cookie: session=abc123\r\n"), std::string::npos) << requests[1];
}

TEST(NQServerCommunicator, TrustsOnlyTheCertificatesItIsGiven) {
    LoopbackServer::Options options = answering("secure answer");
    options.tls = true;
    LoopbackServer server(options);
    EXPECT_EQ(post(server.url()), std::nullopt); // self-signed, not in the system's store
    // The refused post has to come first, since the certificate is accepted from here to the end
    // of the test. The shared communicator must notice the change without being made anew.
    TrustedTestCertificate trusted;
    EXPECT_EQ(post(server.url()), "secure answer");
}

TEST(NQServerCommunicator, NeverFollowsARedirectFromHttpsToHttp) {
    LoopbackServer plain(answering("leaked"));
    LoopbackServer::Options options;
    options.tls = true;
    options.status = "302 Found";
    options.headers = {"Location: " + plain.url()};
    LoopbackServer secure(options);
    // With the certificate accepted, the secure connection itself succeeds, so the empty result
    // comes from the redirect. The one request at the secure server confirms that the connection
    // was made.
    TrustedTestCertificate trusted;
    EXPECT_EQ(post(secure.url()), std::nullopt);
    EXPECT_EQ(secure.requests().size(), 1u);
    EXPECT_TRUE(plain.requests().empty());
}

TEST(NQServerCommunicator, ReadsDirectoryAnswersAsContainers) {
    LoopbackServer server(
        answering("<?xml version=\"1.0\"?>\n<DATA>\n <VERSION>12</VERSION>\n <BANKS>\n"
                  "  <BANK><UID>7</UID><BANKNAME>First</BANKNAME></BANK>\n </BANKS>\n</DATA>\n"));
    std::optional<Value::Dictionary> answer = NQServerCommunicator::sharedCommunicator().postFiUpdateNew(
        server.url("/server/corvel.php?Action=banklist&Version=0"));
    ASSERT_TRUE(answer);
    // A single BANK arrives as a dictionary, not as an array of one, so users of the answer have
    // to handle both shapes.
    Value::Dictionary bank{{"UID", "7"}, {"BANKNAME", "First"}};
    EXPECT_EQ(Value(*answer),
              Value(Value::Dictionary{{"VERSION", "12"}, {"BANKS", Value::Dictionary{{"BANK", bank}}}}));
    std::string request = server.requests().at(0);
    // The directory is fetched with GET over HTTP/1.1 and its own User-Agent, unlike the OFX posts
    // over HTTP/1.0.
    EXPECT_TRUE(request.starts_with("GET /server/corvel.php?Action=banklist&Version=0 HTTP/1.1\r\n"))
        << request;
    EXPECT_NE(request.find("User-Agent: Fenmark/"), std::string::npos);
}

TEST(NQServerCommunicator, GivesNoDirectoryAnswerForMalformedXml) {
    // The text breaks off after a complete VERSION, yet even that value is not handed out.
    LoopbackServer server(answering("<DATA><VERSION>12</VERSION><BANKS><BANK><UID>7</UID>"));
    EXPECT_EQ(NQServerCommunicator::sharedCommunicator().postFiUpdateNew(server.url()), std::nullopt);
}
