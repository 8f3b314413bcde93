// The wrapper's graph queries as real HTTPS requests to the simulator's graph: the e-mail and the
// profile picture, their refusals, network failures, and a log-out while a query runs.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/SocialFixture.h"
#include "platform/net/CurlHttpClient.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TestCertificates.h"

namespace SocialTests {
namespace {

using Strings = std::vector<std::string>;
using TestSupport::SimulatorAnswer;

// Each test gets its own simulator process, certificates and HTTP client. The wrapper, the client
// and TLS run as they are, and only the SDK's side of the log-in is scripted.
class FacebookHandlerGraphTest : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // The steps build on each other: the certificate files must exist before the simulator
        // starts, its port is needed for the base address, and the base address for the admin
        // client and the script. A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(certificates.Create()) << certificates.Error();
        simulator = std::make_unique<TestSupport::PeerProcess>(
            "simulator.js", std::vector<std::string>{"--port", "0", "--tls", certificates.ServerCertFile(),
                                                     certificates.ServerKeyFile()});
        ASSERT_TRUE(simulator->Start()) << simulator->Error();
        // The simulator is started with port 0, so the address can only be put together once it is
        // running.
        base = "https://127.0.0.1:" + std::to_string(simulator->Port());
        admin = std::make_unique<TestSupport::SimulatorAdmin>(base, certificates.CaFile());
        // The client is given the test's own CA file, as the simulator's certificate is made for
        // this run and a default list of authorities would not know it.
        Platform::Net::SetSharedHttpClient(std::make_shared<Platform::Net::CurlHttpClient>(
            Platform::Net::CurlHttpClientSettings{.caFile = certificates.CaFile()}));
        FacebookSdkScript script;
        script.accessToken = "EAAB-graph-token";
        script.graphAddress = base + "/graph";
        UseScript(script);
    }

    // Frames on the manual clock while real answers come in; false after five real seconds.
    template <class Pred>
    bool Await(Pred pred) {
        // Each round sleeps a real millisecond for the network and then runs one frame for the
        // wrapper's routines. Sleeping alone would never move the routines on.
        for (int i = 0; i < 5000; ++i) {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        // The last frame may have fulfilled the condition, so it is asked once more.
        return pred();
    }
    // The log-in must be a fresh one. While logged in, LoginToFacebook only warns, no query would
    // start and the first assertion would fail.
    void LogInAndAwaitEmail() {
        Handler().LoginToFacebook();
        ASSERT_TRUE(Handler().isQueryingInformation);
        ASSERT_TRUE(Await([&] { return !Handler().isQueryingInformation; })) << "no e-mail answer";
    }
    // Compares the path without its query string and as a whole, so "/graph/me/" does not also
    // find "/graph/me/picture".
    std::vector<TestSupport::RecordedRequest> GraphRequests(const std::string& path) const {
        std::vector<TestSupport::RecordedRequest> found;
        for (auto& request : admin->Requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    // Only a full report line matches. Failures whose wording is left open are compared by their
    // beginning in the tests.
    bool Reported(const std::string& line) const {
        auto calls = reports.Calls();
        return std::find(calls.begin(), calls.end(), line) != calls.end();
    }

    // Members are destroyed in reverse order, so the certificates outlive the simulator that was
    // started with their files.
    TestSupport::TestCertificates certificates;
    std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::string base;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
};

TEST_F(FacebookHandlerGraphTest, GrantedEmailIsKeptAndTheTokenTravelsInTheHeaderOnly) {
    LogInAndAwaitEmail();
    EXPECT_EQ(Handler().PlayerEmail, "player@example.test");
    EXPECT_TRUE(Reported("/me/?fields=email success"));
    auto requests = GraphRequests("/graph/me/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "/graph/me/?fields=email");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer EAAB-graph-token");
    // Looking for the first letters of the token is enough to find it anywhere in the path or the
    // query string.
    EXPECT_EQ(requests[0].url.find("EAAB"), std::string::npos);
}

// Whatever goes wrong with the e-mail, the log-in itself stands. An answer without an address
// counts as a success, while an error status, broken JSON or a lost connection counts as a
// failure.
TEST_F(FacebookHandlerGraphTest, EmailQueryOutcomesLeaveTheEmailAsTheyShould) {
    struct Case {
        std::string name;
        SimulatorAnswer answer;
        // Left empty where the exact wording is not fixed; then only the beginning of the line is
        // checked.
        std::string report;
    };
    const Case cases[] = {
        {"not granted", SimulatorAnswer::Json({{"id", "10000000000001"}}), "/me/?fields=email success"},
        {"refused", SimulatorAnswer::Json({{"error", {{"message", "Error validating access token"}}}}, 400),
         "/me/?fields=email failure Error validating access token"},
        {"server error", SimulatorAnswer::Text("oops", 500), "/me/?fields=email failure HTTP 500"},
        {"malformed", SimulatorAnswer::Text("[1,2", 200), "/me/?fields=email failure malformed graph answer"},
        {"dropped", SimulatorAnswer::Json({}).Fault("drop"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the same script again so that the round can log in anew, which LogInAndAwaitEmail
        // relies on.
        UseScript(FacebookSdk::Script());
        admin->Reset();
        reports.Clear();
        admin->Route("GET", "/graph/me/", c.answer);
        LogInAndAwaitEmail();
        EXPECT_FALSE(Handler().PlayerEmail) << "unchanged: still unknown";
        if (!c.report.empty()) EXPECT_TRUE(Reported(c.report));
        else {
            auto calls = reports.Calls();
            // Searching backwards from position 0 can match only at the start, so the result 0
            // means the line begins with this text.
            EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& line) {
                return line.rfind("/me/?fields=email failure", 0) == 0;
            }));
        }
        // As the last line it also shows that the failed query posted no event of its own
        // afterwards.
        EXPECT_EQ(events.lines.back(), "FB_LOGIN_SUCCESS") << "the sign-in goes on without it";
    }
}

TEST_F(FacebookHandlerGraphTest, EmailIsNotForgottenByALaterFailure) {
    LogInAndAwaitEmail();
    // Routed only now, because the log-in's query had to get the simulator's usual answer first.
    admin->Route("GET", "/graph/me/", SimulatorAnswer::Text("", 503));
    Handler().QueryPlayerEmail();
    ASSERT_TRUE(Await([&] { return !Handler().isQueryingInformation; }));
    EXPECT_EQ(Handler().PlayerEmail, "player@example.test");
}

// Fetching takes two requests: the first asks the graph for JSON with the picture's address, the
// second downloads the bytes from there. One event is posted at the end of both.
TEST_F(FacebookHandlerGraphTest, PictureArrivesAsImageBytesAndBecomesBothPictures) {
    Handler().LoginToFacebook();
    // Removes the log-in's events, or the wait below would end at once.
    events.lines.clear();
    Handler().FetchProfilePicUrl();
    ASSERT_TRUE(Await([&] { return !events.lines.empty(); }));
    EXPECT_EQ(events.lines, Strings{"USER_PROFILE_PIC_LOADED true"});
    auto picture = Handler().GetProfilePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format, "png");
    EXPECT_EQ(picture->width, 100);
    EXPECT_EQ(picture->height, 100);
    // A download sets the shown picture and the Facebook one to the same object.
    EXPECT_EQ(Handler().GetFBProfilePicture(), picture);
    EXPECT_TRUE(Handler().picDownloaded);
    EXPECT_TRUE(Reported("/me/picture?width=200&height=200&redirect=false success"));
    auto query = GraphRequests("/graph/me/picture");
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].url, "/graph/me/picture?width=100&height=100&redirect=false");
    auto download = GraphRequests("/graph/picture/10000000000001.png");
    ASSERT_EQ(download.size(), 1u);
    EXPECT_FALSE(download[0].Header("Authorization")) << "the picture host gets no token";
}

// The report covers only the query for the address. Once that is answered readably it says
// success, even if the picture is then missing, broken or refused, and the event alone tells that
// no picture came.
TEST_F(FacebookHandlerGraphTest, MissingOrBrokenPictureLeavesThePicturesAndSaysSo) {
    struct Case {
        std::string name;
        SimulatorAnswer query;
        std::optional<SimulatorAnswer> picture; // served at /bad.png
        std::string report;
    };
    const std::string bad = base + "/bad.png";
    // Already has a query string, so a case can append another parameter with "&".
    const std::string picture = base + "/graph/picture/10000000000001.png?width=100&height=100";
    const Case cases[] = {
        {"no address", SimulatorAnswer::Json({{"data", {{"is_silhouette", true}}}}), std::nullopt,
         "/me/picture?width=200&height=200&redirect=false success"},
        {"no data", SimulatorAnswer::Json({{"data", "none"}}), std::nullopt,
         "/me/picture?width=200&height=200&redirect=false success"},
        {"refused", SimulatorAnswer::Json({{"error", {{"message", "Unsupported get request"}}}}, 400), std::nullopt,
         "/me/picture?width=200&height=200&redirect=false failure Unsupported get request"},
        {"not a picture", SimulatorAnswer::Json({{"data", {{"url", bad}}}}), SimulatorAnswer::Text("<html>"),
         "/me/picture?width=200&height=200&redirect=false success"},
        {"picture gone", SimulatorAnswer::Json({{"data", {{"url", bad}}}}), SimulatorAnswer::Text("", 404),
         "/me/picture?width=200&height=200&redirect=false success"},
        {"picture cut off", SimulatorAnswer::Json({{"data", {{"url", bad}}}}),
         SimulatorAnswer::Text(std::string(400, 'x')).Fault("truncate"),
         "/me/picture?width=200&height=200&redirect=false success"},
        // A real picture with megabytes after it: the download stops at its limit.
        {"picture too large", SimulatorAnswer::Json({{"data", {{"url", picture + "&pad=3000000"}}}}), std::nullopt,
         "/me/picture?width=200&height=200&redirect=false success"},
        {"plain http", SimulatorAnswer::Json({{"data", {{"url", "http://127.0.0.1:" + std::to_string(simulator->Port()) +
                                                             "/graph/picture/10000000000001.png"}}}}),
         std::nullopt, "/me/picture?width=200&height=200&redirect=false success"},
    };
    // One log-in serves all cases. Its e-mail query must be over first, or its report would turn
    // up in the first case's list, which has to hold a single line.
    LogInAndAwaitEmail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        admin->Reset();
        reports.Clear();
        events.lines.clear();
        admin->Route("GET", "/graph/me/picture", c.query);
        // The cases without a body of their own either give no usable address or point elsewhere.
        if (c.picture) admin->Route("GET", "/bad.png", *c.picture);
        Handler().FetchProfilePicUrl();
        // The event alone is not enough: a routine still running could add a report or an event to
        // the next case.
        ASSERT_TRUE(Await([&] { return !events.lines.empty() && Handler().RoutinesRunning() == 0; }));
        EXPECT_EQ(events.lines, Strings{"USER_PROFILE_PIC_LOADED false"});
        EXPECT_EQ(reports.Calls(), Strings{c.report}) << "reported once";
        // No case loads a picture, so any picture found here would have come from a broken answer.
        EXPECT_FALSE(Handler().GetProfilePicture());
        EXPECT_FALSE(Handler().picDownloaded);
    }
}

TEST_F(FacebookHandlerGraphTest, UnreachableGraphFailsTheQueries) {
    FacebookSdkScript script = FacebookSdk::Script();
    // Nothing is expected to listen on port 1 of this machine, so the connection fails at once
    // instead of running into a timeout.
    script.graphAddress = "http://127.0.0.1:1/graph";
    UseScript(script);
    LogInAndAwaitEmail();
    EXPECT_FALSE(Handler().PlayerEmail);
    ASSERT_FALSE(reports.Calls().empty());
    // The rest of the line is the client's own error text, so only the beginning is compared.
    EXPECT_EQ(reports.Calls().back().rfind("/me/?fields=email failure connection error", 0), 0u) << reports.Calls().back();
    events.lines.clear();
    Handler().FetchProfilePicUrl();
    // The failed address query still has to end in the event, although no download ever starts.
    ASSERT_TRUE(Await([&] { return !events.lines.empty(); }));
    EXPECT_EQ(events.lines, Strings{"USER_PROFILE_PIC_LOADED false"});
}

// Log-out and query are independent: the log-out is answered while the query is in flight, and the
// late answer must neither answer it again nor post another event.
TEST_F(FacebookHandlerGraphTest, LogOutWhileTheEmailQueryRunsIsAnsweredOnce) {
    FacebookSdkScript script = FacebookSdk::Script();
    script.logoutPolls = 3;
    UseScript(script);
    // The 400 ms keep the query running well past the three polls the log-out needs. The check
    // after the log-out's answer proves that this order really came about.
    admin->Route("GET", "/graph/me/", SimulatorAnswer::Json({{"email", "late@example.test"}}).DelayMs(400));
    Handler().LoginToFacebook();
    ASSERT_TRUE(Handler().isQueryingInformation);
    events.lines.clear();
    Strings answers;
    Handler().LogoutOfFacebook([&] { answers.push_back("success"); }, [&] { answers.push_back("fail"); });
    ASSERT_TRUE(Await([&] { return !answers.empty(); }));
    EXPECT_TRUE(Handler().isQueryingInformation) << "the query is still on its way";
    ASSERT_TRUE(Await([&] { return !Handler().isQueryingInformation; }));
    // A few more frames give a second answer or a stray event the chance to show.
    Frames(5);
    EXPECT_EQ(answers, Strings{"success"});
    EXPECT_EQ(events.lines, Strings{"FB_LOGIN_CHANGED false"});
    EXPECT_FALSE(Handler().GetIsLoggedIn());
    EXPECT_EQ(FacebookSdk::GraphRequestsInFlight(), 0);
}

// The wrapper is gone before its answer arrives. The answer must not touch the old object, nor end
// up in the new instance that the last line asks.
TEST_F(FacebookHandlerGraphTest, AnswersForAGoneWrapperAreDropped) {
    admin->Route("GET", "/graph/me/", SimulatorAnswer::Json({{"email", "late@example.test"}}).DelayMs(200));
    Handler().LoginToFacebook();
    FacebookHandler::ResetInstance();
    // Twice the answer's delay passes in real time, and the frames after it give a late delivery
    // its chance.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Frames(20);
    EXPECT_FALSE(Handler().PlayerEmail);
}

} // namespace
} // namespace SocialTests
