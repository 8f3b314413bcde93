// The social-network wrapper over the SDK stand-in: initialisation, log-in, log-out and its wait.
#include <gtest/gtest.h>

#include <chrono>

#include "app/SocialFixture.h"

namespace SocialTests {
namespace {

using Strings = std::vector<std::string>;
using namespace std::chrono;

// Adds nothing to the shared fixture and only gives these tests a suite name of their own.
class FacebookHandlerTest : public SocialFixture {};

// The first use starts the SDK by itself, so the explicit InitializeFacebook is the second
// attempt. After a success it does nothing, which leaves one event; after a failure it tries
// again, which makes two.
TEST_F(FacebookHandlerTest, FirstUseInitialisesOnceAndReportsTheOutcome) {
    struct Case {
        bool initializes;
        Strings events;
        Strings reports;
        int activations;
    };
    // A start that failed is tried again by the next InitializeFacebook.
    for (const Case& c :
         {Case{true, {"FB_INIT_COMPLETE_ATTEMPT true"}, {"InitializeFacebook success"}, 1},
          Case{false, {"FB_INIT_COMPLETE_ATTEMPT false", "FB_INIT_COMPLETE_ATTEMPT false"},
               {"InitializeFacebook failure", "InitializeFacebook failure"}, 0}}) {
        SCOPED_TRACE(c.initializes);
        FacebookSdkScript script;
        script.initializes = c.initializes;
        UseScript(script);
        events.lines.clear();
        reports.Clear();
        // This first call to Handler() makes the instance and its start completes within it, so
        // the outcome is known without running a frame.
        EXPECT_EQ(Handler().GetIsInitialized(), c.initializes);
        Handler().InitializeFacebook();
        EXPECT_EQ(events.lines, c.events);
        EXPECT_EQ(reports.Calls(), c.reports);
        // The app is activated only after a start that succeeded, so two failed attempts leave no
        // call.
        EXPECT_EQ(FacebookSdk::Recorder().CallsNamed("activateApp").size(), size_t(c.activations));
    }
}

// The event is posted while Instance() is still making the object. A listener that calls
// Instance() again must get that same object, which requires it to be registered before the start;
// otherwise a second one would be made and init would run twice.
TEST_F(FacebookHandlerTest, ListenersOfTheStartFindTheInstance) {
    FacebookHandler* seen = nullptr;
    Ostrel::Events::Callback listener([&](const Ostrel::Events::IEvent&) { seen = FacebookHandler::Instance(); });
    Ostrel::Events::EventDispatcher::AddListener("FB_INIT_COMPLETE_ATTEMPT", listener);
    FacebookHandler* made = FacebookHandler::Instance();
    // The listener writes to a local variable, so it must be gone before the test ends.
    Ostrel::Events::EventDispatcher::RemoveListener("FB_INIT_COMPLETE_ATTEMPT", listener);
    EXPECT_EQ(seen, made);
    EXPECT_EQ(FacebookSdk::Recorder().CallsNamed("init").size(), 1u);
}

TEST_F(FacebookHandlerTest, LogInEndsAsTheSdkSays) {
    struct Case {
        Platform::Sdk::FacebookLoginOutcome outcome;
        Strings events;
        std::string report;
    };
    using Outcome = Platform::Sdk::FacebookLoginOutcome;
    const Case cases[] = {
        {Outcome::Success, {"FB_LOGIN_CHANGED true", "FB_LOGIN_SUCCESS"}, "LogInWithReadPermissions success"},
        {Outcome::Cancelled, {"FB_LOGIN_FAIL cancelled"}, "LogInWithReadPermissions failure"},
        {Outcome::Failed, {"FB_LOGIN_FAIL failed Network unreachable"}, "LogInWithReadPermissions failure Network unreachable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::Sdk::ToString(c.outcome)));
        FacebookSdkScript script;
        script.login = c.outcome;
        script.loginError = c.outcome == Outcome::Failed ? "Network unreachable" : "";
        UseScript(script);
        // Makes the instance now, so the event and report of its start come before the clearing
        // and the lists below hold the log-in's lines only.
        Handler();
        events.lines.clear();
        reports.Clear();
        Handler().LoginToFacebook();
        EXPECT_EQ(events.lines, c.events);
        ASSERT_FALSE(reports.Calls().empty());
        // Only the first report belongs to the log-in. After a success the e-mail query adds its
        // own behind it.
        EXPECT_EQ(reports.Calls()[0], c.report);
        EXPECT_EQ(Handler().GetIsLoggedIn(), c.outcome == Outcome::Success);
        // Only a log-in asks for the e-mail (which fails here: no graph address).
        EXPECT_EQ(FacebookSdk::Recorder().CallsNamed("api").size(), c.outcome == Outcome::Success ? 1u : 0u);
        // Without a graph address the query ends within the log-in call, so the flag is down again
        // before any frame.
        EXPECT_FALSE(Handler().isQueryingInformation);
    }
}

// The minutes are counted from the clock's epoch to the moment of expiry, not from now, and are
// rounded down: 86400 / 60 = 1440, 59 / 60 = 0 and 1798761600 / 60 = 29979360.
TEST_F(FacebookHandlerTest, SuccessCarriesTokenUserAndExpiryInMinutes) {
    struct Case {
        seconds expiry;
        int64_t minutes;
    };
    for (const Case& c : {Case{seconds(86400), 1440}, Case{seconds(59), 0}, Case{seconds(1798761600), 29979360}}) {
        FacebookSdkScript script;
        script.accessToken = "EAAB-token";
        script.userId = "4242";
        script.expiresAt = system_clock::time_point(c.expiry);
        UseScript(script);
        Handler().LoginToFacebook();
        EXPECT_EQ(events.lastInfo.ExpiresIn, c.minutes);
        EXPECT_EQ(events.lastInfo.AccessToken, "EAAB-token");
        EXPECT_EQ(events.lastInfo.UserId, "4242");
        EXPECT_EQ(events.lastInfo.SignedRequest, "");
    }
}

TEST_F(FacebookHandlerTest, PermissionsDefaultToProfileAndEmail) {
    Handler().LoginToFacebook();
    auto calls = FacebookSdk::Recorder().CallsNamed("logInWithReadPermissions");
    ASSERT_EQ(calls.size(), 1u);
    // A braced list of two strings becomes a JSON array here. The JSON library makes an object
    // only when each element is itself a pair that starts with a string.
    EXPECT_EQ(calls[0].args[0], nlohmann::ordered_json({"public_profile", "email"}));
    EXPECT_EQ(Handler().Permissions(), (Strings{"public_profile", "email"}));

    // The second log-in needs a fresh script, as it would only warn while the first one stands.
    // The caller's list replaces the defaults and is not added to them.
    UseScript(FacebookSdkScript{});
    Handler().LoginToFacebook(Strings{"user_friends"});
    EXPECT_EQ(Handler().Permissions(), Strings{"user_friends"});
}

TEST_F(FacebookHandlerTest, LogInWhileLoggedInOnlyWarns) {
    Handler().LoginToFacebook();
    events.lines.clear();
    // Starts after the first log-in, so the warning can only come from the second.
    Platform::Log::Capture logs;
    Handler().LoginToFacebook();
    EXPECT_TRUE(events.lines.empty());
    EXPECT_EQ(FacebookSdk::Recorder().CallsNamed("logInWithReadPermissions").size(), 1u);
    EXPECT_TRUE(logs.Contains("FacebookHandler.LoginToFacebook() - WARNING attempting login while already logged in."));
}

// A caller gets no answer at all in this case, so code that waits for one of the two actions has
// to ask GetIsLoggedIn first. Both actions raise the same counter, so either would show.
TEST_F(FacebookHandlerTest, LogOutWhileLoggedOutAnswersNeither) {
    int answers = 0;
    Handler().LogoutOfFacebook([&] { ++answers; }, [&] { ++answers; });
    Frames(10);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(FacebookSdk::Recorder().CallsNamed("logOut").empty());
}

// The SDK's log-out does not take effect at once. The wrapper polls until the user is gone, and
// only then posts FB_LOGIN_CHANGED and calls the success action.
TEST_F(FacebookHandlerTest, LogOutWaitsForTheSdkThenAnswersSuccess) {
    FacebookSdkScript script;
    script.logoutPolls = 5;
    UseScript(script);
    Handler().LoginToFacebook();
    events.lines.clear();
    Strings answers;
    Handler().LogoutOfFacebook([&] { answers.push_back("success"); }, [&] { answers.push_back("fail"); });
    EXPECT_TRUE(answers.empty()) << "the SDK still reports the user";
    ASSERT_TRUE(FramesUntil([&] { return !answers.empty(); }, 100, 0.011));
    // Runs on after the answer to show that neither action is called a second time.
    Frames(5);
    EXPECT_EQ(answers, Strings{"success"});
    EXPECT_EQ(events.lines, Strings{"FB_LOGIN_CHANGED false"});
    EXPECT_GE(Handler().LogoutLoopCounter(), 1);
}

// The wait is bounded: at the 500th poll the fail action is called, and no change is announced
// because the user is still logged in.
TEST_F(FacebookHandlerTest, SdkThatKeepsTheUserFailsAfterFiveHundredPolls) {
    FacebookSdkScript script;
    // An empty value stands for an SDK that never lets go of the user.
    script.logoutPolls.reset();
    UseScript(script);
    Handler().LoginToFacebook();
    events.lines.clear();
    Strings answers;
    Handler().LogoutOfFacebook([&] { answers.push_back("success"); }, [&] { answers.push_back("fail"); });
    // The bound of 700 lies above the 500 polls, so the wrapper's own limit ends the wait and not
    // the test's.
    ASSERT_TRUE(FramesUntil([&] { return !answers.empty(); }, 700, 0.011));
    EXPECT_EQ(Handler().LogoutLoopCounter(), 500);
    Frames(5);
    EXPECT_EQ(answers, Strings{"fail"});
    EXPECT_TRUE(events.lines.empty()) << "no FB_LOGIN_CHANGED";
}

// Each log-out keeps its own pair: two overlapping waits must not both answer the later one.
TEST_F(FacebookHandlerTest, OverlappingLogOutsAreEachAnsweredOnceWithTheirOwnActions) {
    FacebookSdkScript script;
    // Long enough that the second log-out, three frames later, starts while the first is still
    // waiting.
    script.logoutPolls = 20;
    UseScript(script);
    Handler().LoginToFacebook();
    Strings answers;
    Handler().LogoutOfFacebook([&] { answers.push_back("first success"); }, [&] { answers.push_back("first fail"); });
    Frames(3, 0.011);
    Handler().LogoutOfFacebook([&] { answers.push_back("second success"); }, [&] { answers.push_back("second fail"); });
    ASSERT_TRUE(FramesUntil([&] { return answers.size() >= 2; }, 200, 0.011));
    // Ten more frames would bring out a third answer, which the comparison of the whole list would
    // catch.
    Frames(10);
    // The order of the two answers is left open; what counts is that each pair is answered once.
    std::sort(answers.begin(), answers.end());
    EXPECT_EQ(answers, (Strings{"first success", "second success"}));
    EXPECT_EQ(Handler().RoutinesRunning(), 0);
}

// Code that knows only the SocialNetworkLink interface reaches the same object and can log out
// through it. No action is passed, so the test watches the log-in state and the running routines
// instead.
TEST_F(FacebookHandlerTest, SupervisorSignOutUsesTheWrapper) {
    Handler().LoginToFacebook();
    auto* link = Morrowgate::KestroCasino::SocialNetworkLink::Current();
    ASSERT_EQ(link, &Handler());
    link->LogOutWithoutCallbacks();
    ASSERT_TRUE(FramesUntil([&] { return !Handler().GetIsLoggedIn() && Handler().RoutinesRunning() == 0; }));
    EXPECT_EQ(events.lines.back(), "FB_LOGIN_CHANGED false");
}

// An empty address is answered with the failure event too. A picture set by OverrideProfilePicture
// stays the shown one, and it counts neither as the Facebook picture nor as a download.
TEST_F(FacebookHandlerTest, EmptyPictureAddressPostsFailureAndKeepsPictures) {
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    auto chosen = Platform::UI::Texture2D::LoadImage("avatar", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x02", 24));
    ASSERT_TRUE(chosen);
    Handler().OverrideProfilePicture(chosen);
    Handler().LoadProfilePicFromUrl("");
    ASSERT_TRUE(FramesUntil([&] { return !events.lines.empty(); }));
    EXPECT_EQ(events.lines.back(), "USER_PROFILE_PIC_LOADED false");
    EXPECT_EQ(Handler().GetProfilePicture(), chosen);
    EXPECT_FALSE(Handler().GetFBProfilePicture());
    EXPECT_FALSE(Handler().picDownloaded);
}

// Runs through a log-in, the warning for a second one and a log-out without actions, with the
// capture started before all of them.
TEST_F(FacebookHandlerTest, TokensNeverReachTheLog) {
    FacebookSdkScript script;
    script.accessToken = "EAAB-very-secret";
    UseScript(script);
    Platform::Log::Capture logs;
    Handler().LoginToFacebook();
    Handler().LoginToFacebook();
    Handler().LogoutOfFacebook(nullptr, nullptr);
    Frames(5);
    EXPECT_FALSE(logs.Contains("EAAB-very-secret"));
}

} // namespace
} // namespace SocialTests
