// The wrapper against hostile graph answers and picture addresses, over a scripted HTTP client:
// what counts as an e-mail, answers nested too deep, and the picture download's scheme and
// limits.
#include <gtest/gtest.h>

#include <memory>

#include "app/SocialFixture.h"
#include "platform/json/OutsideJson.h"
#include "platform/net/FakeHttpClient.h"

namespace SocialTests {
namespace {

using Platform::Net::FakeHttpClient;
using Platform::Net::HttpVerb;
using Strings = std::vector<std::string>;

// The smallest bytes the picture loader takes for a 2 by 2 PNG.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x02", 24);

// Depth 2 gives "[[]]". The brackets always balance, so a refusal of such a value comes from its
// depth and not from broken syntax. The depth must not be negative, since it becomes a string
// length.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

class FacebookHandlerAnswersTest : public SocialFixture {
protected:
    // The fake client goes in before the log-in because a log-in sends an e-mail query of its own.
    // Two frames let that pass, and clearing the events and reports afterwards leaves each test
    // only the lines it causes itself.
    void SetUp() override {
        SocialFixture::SetUp();
        http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::Immediate);
        Platform::Net::SetSharedHttpClient(http);
        FacebookSdkScript script;
        script.graphAddress = "https://graph.example.test";
        UseScript(script);
        Handler().LoginToFacebook();
        Frames(2);
        events.lines.clear();
        reports.Clear();
    }
    // One e-mail query answered with this body.
    void AnswerEmail(const std::string& body, int status = 200) {
        // Queued before the query, since the client runs in immediate mode. The path carries no
        // query string, although the reports show "/me/?fields=email".
        http->QueueAnswer(HttpVerb::Get, "/me/", status, body);
        Handler().QueryPlayerEmail();
        // A fatal failure here ends this helper only, and the calling test carries on with its
        // next line.
        ASSERT_TRUE(FramesUntil([&] { return !Handler().isQueryingInformation; }));
    }
    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& request : http->Requests()) n += FakeHttpClient::PathOf(request.url) == path ? 1 : 0;
        return n;
    }

    std::shared_ptr<FakeHttpClient> http;
};

// A query that succeeds without a usable address is still reported as a success, and it sets
// PlayerEmail back to no value instead of keeping the old one.
TEST_F(FacebookHandlerAnswersTest, OnlyATextIsAnEmailAndANewAnswerWithoutOneClearsIt) {
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> email;
    };
    const Case cases[] = {
        {"text", R"({"email":"player@example.test","id":"1"})", "player@example.test"},
        {"null", R"({"email":null})", std::nullopt},
        {"number", R"({"email":5})", std::nullopt},
        {"object", R"({"email":{"address":"x@example.test"}})", std::nullopt},
        {"list", R"({"email":["x@example.test"]})", std::nullopt},
        {"empty text", R"({"email":""})", std::nullopt},
        {"not granted", R"({"id":"1"})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew in each round: without a known earlier address, an empty PlayerEmail could
        // just as well be left over from the previous case.
        AnswerEmail(R"({"email":"earlier@example.test"})");
        ASSERT_EQ(Handler().PlayerEmail, "earlier@example.test");
        // Drops the report of the seeding query, so the comparison below covers exactly one query.
        reports.Clear();
        AnswerEmail(c.body);
        EXPECT_EQ(Handler().PlayerEmail, c.email);
        EXPECT_EQ(reports.Calls(), Strings{"/me/?fields=email success"});
    }
}

// A failure differs from an answer without an address: the stored e-mail stays. The report takes
// the message from the error body rather than the status 503.
TEST_F(FacebookHandlerAnswersTest, AFailedQueryKeepsTheEmail) {
    AnswerEmail(R"({"email":"player@example.test"})");
    AnswerEmail(R"({"error":{"message":"Service temporarily unavailable"}})", 503);
    EXPECT_EQ(Handler().PlayerEmail, "player@example.test");
    EXPECT_EQ(reports.Calls().back(), "/me/?fields=email failure Service temporarily unavailable");
}

// The graph is outside: its answers meet the limits of every outside JSON instead of reaching
// the wrapper (whose e-mail reading once wrote a deep value back out and ran off the stack).
TEST_F(FacebookHandlerAnswersTest, AnswersNestedTooDeepAreRefusedAsMalformed) {
    const std::string deep = Nested(100000);
    // The depth sits once in the e-mail itself and once in a member the e-mail query does not ask
    // for, so the whole answer is checked and not only the value read. The third body has a raw
    // zero byte inside a string, added as a single char because a literal passed as a C string
    // would end there.
    const std::string cases[] = {
        R"({"email":)" + deep + "}",
        R"({"data":{"url":)" + deep + "}}",
        std::string(R"({"email":"a@example.test","x":")") + '\0' + R"("})",
    };
    for (const std::string& body : cases) {
        AnswerEmail(R"({"email":"player@example.test"})");
        reports.Clear();
        AnswerEmail(body);
        EXPECT_EQ(Handler().PlayerEmail, "player@example.test");
        EXPECT_EQ(reports.Calls(), Strings{"/me/?fields=email failure malformed graph answer"});
    }
    // The deepest answer the limits allow still reads.
    AnswerEmail(R"({"email":"deep@example.test","x":)" + Nested(Platform::Json::kMaxDepth - 1) + "}");
    // The enclosing object is one level itself, so kMaxDepth - 1 lists inside it come to exactly
    // kMaxDepth.
    EXPECT_EQ(Handler().PlayerEmail, "deep@example.test");
}

// With the error body unreadable there is no message to pass on, so the report falls back to the
// status, "HTTP 400". The same depth under status 200 is reported as a malformed answer.
TEST_F(FacebookHandlerAnswersTest, AnErrorAnswerNestedTooDeepStillFails) {
    AnswerEmail(R"({"error":)" + Nested(100000) + "}", 400);
    EXPECT_EQ(reports.Calls(), Strings{"/me/?fields=email failure HTTP 400"});
}

// A refused address is answered by the same event as a failed download, with false, so a caller
// waiting for the event does not hang.
TEST_F(FacebookHandlerAnswersTest, OnlyHttpsPicturesAreDownloaded) {
    struct Case {
        const char* name;
        std::string address;
        bool sent;
    };
    const Case cases[] = {
        {"https", "https://pics.example.test/p/1.png?hash=abc", true},
        {"plain http", "http://pics.example.test/p/1.png", false},
        {"file", "file:///etc/passwd", false},
        {"scheme-relative", "//pics.example.test/p/1.png", false},
        {"user in the host", "https://user@pics.example.test/p/1.png", false},
        {"line break", "https://pics.example.test/p/1.png\r\nX: y", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.lines.clear();
        // The client's list grows over all cases and holds the log-in's requests too, so only the
        // difference counts.
        const int before = static_cast<int>(http->Requests().size());
        // Refused addresses get an answer queued as well. If one were requested after all, a good
        // picture would be there to load and the event would say true.
        http->QueueAnswer(HttpVerb::Get, FakeHttpClient::PathOf(c.address), 200, kPng);
        Handler().LoadProfilePicFromUrl(c.address);
        // Waiting for the routines too keeps a download that is still running from spilling into
        // the next case's count.
        ASSERT_TRUE(FramesUntil([&] { return !events.lines.empty() && Handler().RoutinesRunning() == 0; }));
        EXPECT_EQ(static_cast<int>(http->Requests().size()) - before, c.sent ? 1 : 0);
        EXPECT_EQ(events.lines, Strings{c.sent ? "USER_PROFILE_PIC_LOADED true" : "USER_PROFILE_PIC_LOADED false"});
    }
}

TEST_F(FacebookHandlerAnswersTest, ThePictureDownloadHasItsOwnTimeAndSizeLimits) {
    http->QueueAnswer(HttpVerb::Get, "/p/1.png", 200, kPng);
    Handler().LoadProfilePicFromUrl("https://pics.example.test/p/1.png");
    ASSERT_TRUE(FramesUntil([&] { return !events.lines.empty(); }));
    const auto requests = http->Requests();
    ASSERT_FALSE(requests.empty());
    // The last request is the picture's, as nothing else was asked for after the log-in.
    EXPECT_EQ(requests.back().timeout, FacebookHandler::PICTURE_TIMEOUT);
    EXPECT_EQ(requests.back().maxAnswerBytes, FacebookHandler::PICTURE_MAX_BYTES);

    // A real picture in an answer beyond the limit is no picture; the earlier one stays.
    auto shown = Handler().GetProfilePicture();
    ASSERT_TRUE(shown);
    events.lines.clear();
    // The body starts with the same loadable bytes and is 24 bytes over the limit, so its size
    // alone is the reason for the refusal.
    http->QueueAnswer(HttpVerb::Get, "/p/2.png", 200, kPng + std::string(FacebookHandler::PICTURE_MAX_BYTES, '\0'));
    Handler().LoadProfilePicFromUrl("https://pics.example.test/p/2.png");
    ASSERT_TRUE(FramesUntil([&] { return !events.lines.empty(); }));
    EXPECT_EQ(events.lines, Strings{"USER_PROFILE_PIC_LOADED false"});
    EXPECT_EQ(Handler().GetProfilePicture(), shown);
}

} // namespace
} // namespace SocialTests
