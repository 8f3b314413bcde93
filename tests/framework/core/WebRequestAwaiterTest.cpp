/*
 * Checks that a coroutine or a plain callback waiting on a web request continues only after a
 * frame has delivered the finished answer. Start sends a request whose answer the fake client
 * holds; CompleteAll releases it, and the Frames call that follows makes the operation done and
 * runs whatever waits on it. The tests therefore check the state before the release, between
 * release and frame, and after the frame.
 */
#include <gtest/gtest.h>

#include "framework/core/RoutineRunner.h"
#include "framework/core/WebRequestAwaiter.h"
#include "platform/net/FakeHttpClient.h"
#include "support/EngineFixture.h"

using namespace Platform;
using Ostrel::Core::ExtensionMethods;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpRequest;
using Platform::Net::HttpVerb;
using Platform::Net::WebRequestOperation;

namespace {

class WebRequestAwaiterTest : public TestSupport::EngineFixture {
protected:
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    std::shared_ptr<WebRequestOperation> Start() {
        http->QueueAnswer(HttpVerb::Get, "/bundle", 200, "bytes");
        return WebRequestOperation::Send(engine, HttpRequest(HttpVerb::Get, "http://art.test/bundle"), http);
    }
};

TEST_F(WebRequestAwaiterTest, ARoutineResumesOnTheMainThreadOnceTheRequestIsDone) {
    auto op = Start();
    std::string seen;
    auto routine = [](std::shared_ptr<WebRequestOperation> request, std::string& out) -> Routine {
        co_await ExtensionMethods::GetAwaiter(request);
        out = request->Response().body;
    };
    // The routine takes the request by value, so its coroutine frame shares ownership across the
    // suspension, but it writes to seen by reference, so seen has to outlive the routine.
    auto handle = Ostrel::Core::RoutineRunner::Start(routine(op, seen));
    Frames(3);
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_FALSE(op->IsDone());
    http->CompleteAll();
    EXPECT_FALSE(op->IsDone()) << "done only once a frame has handed it over";
    Frames(2);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(seen, "bytes");
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(WebRequestAwaiterTest, AwaitingADoneRequestDoesNotWait) {
    auto op = Start();
    http->CompleteAll();
    Frames(1);
    ASSERT_TRUE(op->IsDone());
    long long frameAfter = -1;
    auto routine = [](Engine& e, std::shared_ptr<WebRequestOperation> request, long long& at) -> Routine {
        co_await ExtensionMethods::GetAwaiter(request);
        at = e.FrameCount();
    };
    Ostrel::Core::RoutineRunner::Start(routine(engine, op, frameAfter));
    // No Frames call separates Start from this check, so a routine that had suspended would have
    // left frameAfter at -1.
    EXPECT_EQ(frameAfter, engine.FrameCount()) << "continued in the same step";
}

TEST_F(WebRequestAwaiterTest, TheContinuationRunsFromTheCompletion) {
    auto op = Start();
    auto awaiter = ExtensionMethods::GetAwaiter(op);
    EXPECT_FALSE(awaiter.IsCompleted());
    int runs = 0;
    awaiter.OnCompleted([&] { ++runs; });
    Frames(2);
    EXPECT_EQ(runs, 0);
    http->CompleteAll();
    Frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(awaiter.IsCompleted());
    // Further frames must not run the callback a second time.
    Frames(2);
    EXPECT_EQ(runs, 1);
}

} // namespace
