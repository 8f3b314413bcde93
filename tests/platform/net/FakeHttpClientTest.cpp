/*
 * Checks the scripted HTTP client that other tests can use in place of a real one. Answers are
 * queued per verb and path, and Send matches a request against them. In immediate mode the
 * completion runs inside Send; in the default mode the request waits until CompleteNext,
 * CompleteAll or CancelPending ends it. The tests cover matching, size limits, recording,
 * completions that send again, and use from two threads.
 */
#include "platform/net/FakeHttpClient.h"

#include <gtest/gtest.h>

#include <thread>

namespace NetTest {
namespace {

using namespace Platform::Net;

// The path runs from the first slash after the host to the first "?" or "#". A missing path
// becomes "/", and an address without scheme and host keeps its own path.
TEST(FakeHttpClientTest, PathOfAnAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h:1/a/b?x=1", "/a/b"}, {"https://h/a#f", "/a"}, {"http://h", "/"},
        {"http://h?x", "/"},             {"/rel/path?q", "/rel/path"},
    };
    for (const auto& [url, path] : cases) EXPECT_EQ(FakeHttpClient::PathOf(url), path) << url;
}

TEST(FakeHttpClientTest, AnswersInQueueOrderPerVerbAndPath) {
    FakeHttpClient fake(FakeHttpClient::Mode::Immediate);
    fake.QueueAnswer(HttpVerb::Get, "/me", 200, "first");
    fake.QueueAnswer(HttpVerb::Get, "/me", 404, "second");
    // Queued last but asked for first below: the 204 must come back at once, which shows that POST
    // and GET have separate queues for the same path.
    fake.QueueAnswer(HttpVerb::Post, "/me", 204, "");

    std::vector<HttpResponse> got;
    auto keep = [&got](HttpResponse r) { got.push_back(std::move(r)); };
    fake.Send({HttpVerb::Post, "http://s/me"}, keep);
    // The query string takes no part in the match, so this request gets "first" from the queue of
    // /me.
    fake.Send({HttpVerb::Get, "http://s/me?hash=1"}, keep);
    fake.Send({HttpVerb::Get, "http://s/me"}, keep);
    fake.Send({HttpVerb::Get, "http://s/me"}, keep);

    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].statusCode, 204);
    EXPECT_EQ(got[1].body, "first");
    EXPECT_EQ(got[2].statusCode, 404);
    EXPECT_EQ(got[2].body, "second");
    // Nothing left: a visible failure naming the route, not a made-up success.
    EXPECT_EQ(got[3].kind, HttpResultKind::ConnectionError);
    EXPECT_EQ(got[3].errorMessage, "no scripted answer for GET /me");
}

// Like a real client, the fake ends an answer beyond the request's limit, or the default one.
TEST(FakeHttpClientTest, AnswersBeyondTheSizeLimitEndAsTooLarge) {
    FakeHttpClient fake(FakeHttpClient::Mode::Immediate);
    fake.QueueAnswer(HttpVerb::Get, "/p", 200, std::string(100, 'x'));
    fake.QueueAnswer(HttpVerb::Get, "/p", 200, std::string(100, 'x'));
    // One byte over the default limit, for the request below that sets no limit of its own.
    fake.QueueAnswer(HttpVerb::Get, "/p", 200, std::string(kDefaultHttpMaxAnswerBytes + 1, 'x'));
    std::vector<HttpResponse> got;
    auto keep = [&got](HttpResponse r) { got.push_back(std::move(r)); };
    // The limit is inclusive: 100 bytes are too many for 99 but fit 100. A refused answer is still
    // used up, or the third request would get a 100-byte answer and succeed.
    fake.Send({HttpVerb::Get, "https://s/p", {}, {}, std::nullopt, 99}, keep);
    fake.Send({HttpVerb::Get, "https://s/p", {}, {}, std::nullopt, 100}, keep);
    fake.Send({HttpVerb::Get, "https://s/p"}, keep);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, HttpResultKind::TooLarge);
    EXPECT_EQ(got[0].body, "");
    EXPECT_EQ(got[1].kind, HttpResultKind::Success);
    EXPECT_EQ(got[1].body.size(), 100u);
    EXPECT_EQ(got[2].kind, HttpResultKind::TooLarge);
}

TEST(FakeHttpClientTest, RecordsRequestsAsSent) {
    FakeHttpClient fake(FakeHttpClient::Mode::Immediate);
    // Neither a scripted answer nor a completion is given: the request must be recorded all the
    // same, and the empty callback must not be called.
    fake.Send({HttpVerb::Post, "http://s/purchase", {{"Content-Type", "application/json"}},
               R"({"a":1})", std::chrono::milliseconds(5000)},
              nullptr);
    auto requests = fake.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, HttpVerb::Post);
    EXPECT_EQ(requests[0].url, "http://s/purchase");
    EXPECT_EQ(requests[0].headers, (HttpHeaders{{"Content-Type", "application/json"}}));
    EXPECT_EQ(requests[0].body, R"({"a":1})");
    EXPECT_EQ(requests[0].timeout, std::chrono::milliseconds(5000));
}

TEST(FakeHttpClientTest, OnDemandAnswersOnlyWhenAskedAndOnce) {
    // Without a mode the fake holds requests back, so both are pending and no body has arrived
    // after the two sends.
    FakeHttpClient fake;
    fake.QueueAnswer(HttpVerb::Get, "/a", 200, "a");
    fake.QueueAnswer(HttpVerb::Get, "/b", 200, "b");
    std::vector<std::string> bodies;
    fake.Send({HttpVerb::Get, "http://s/a"}, [&](HttpResponse r) { bodies.push_back(r.body); });
    fake.Send({HttpVerb::Get, "http://s/b"}, [&](HttpResponse r) {
        bodies.push_back(r.body);
        // A completion may send again; CompleteAll answers that one as well.
        fake.Send({HttpVerb::Get, "http://s/c"}, [&](HttpResponse c) {
            bodies.push_back(c.errorMessage);
        });
    });
    EXPECT_TRUE(bodies.empty());
    EXPECT_EQ(fake.PendingCount(), 2u);

    EXPECT_TRUE(fake.CompleteNext());
    EXPECT_EQ(bodies, (std::vector<std::string>{"a"}));
    // Counts /b and the request for /c that its completion sent, so 2 although only one was
    // waiting when the call began.
    EXPECT_EQ(fake.CompleteAll(), 2u);
    EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b", "no scripted answer for GET /c"}));
    EXPECT_FALSE(fake.CompleteNext());
}

TEST(FakeHttpClientTest, CancelPendingEndsEveryWaitingRequestAsCancelled) {
    FakeHttpClient fake;
    int cancelled = 0;
    for (int i = 0; i < 3; ++i)
        fake.Send({HttpVerb::Get, "http://s/x"}, [&](HttpResponse r) {
            // The comparison adds 1 for a cancelled request and 0 for another result.
            cancelled += r.kind == HttpResultKind::Cancelled;
        });
    // No answer was queued either, yet the result must be Cancelled and not the connection error
    // for a missing answer.
    EXPECT_EQ(fake.CancelPending(), 3u);
    EXPECT_EQ(cancelled, 3);
    EXPECT_EQ(fake.PendingCount(), 0u);
    EXPECT_EQ(fake.CompleteAll(), 0u);
}

// One thread sends while this one completes. No request may be lost or answered twice, however the
// two interleave.
TEST(FakeHttpClientTest, SendAndCompleteFromTwoThreads) {
    FakeHttpClient fake;
    constexpr int kCount = 200;
    for (int i = 0; i < kCount; ++i) fake.QueueAnswer(HttpVerb::Get, "/x", 200, "");
    std::atomic<int> completed{0};
    std::thread sender([&] {
        for (int i = 0; i < kCount; ++i)
            fake.Send({HttpVerb::Get, "http://s/x"}, [&](HttpResponse) { ++completed; });
    });
    int answered = 0;
    // CompleteNext returns false while nothing is waiting, so the loop spins until the sender
    // catches up. The spin limit keeps a lost request from hanging the test.
    for (int spins = 0; answered < kCount && spins < 1000000; ++spins)
        answered += fake.CompleteNext() ? 1 : 0;
    // Joining first makes sure that every request has been sent before the rest is completed. If
    // the loop answered 150, CompleteAll must return 50.
    sender.join();
    answered += static_cast<int>(fake.CompleteAll());
    EXPECT_EQ(answered, kCount);
    EXPECT_EQ(completed.load(), kCount);
}

} // namespace
} // namespace NetTest
