/*
 * Exercises the logger's static calls by recording what arrives in the platform log. The logging
 * tests open a Capture before making their calls, then compare levels or messages in call order.
 * Messages with a context use the engine fixture, because a GameObject has to exist to be named.
 * The expiry checks look at exceptions instead of log lines and take past, future and explicitly
 * given times.
 */
#include "framework/logging/OstrelLogger.h"

#include "framework/exceptions/Exceptions.h"

#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace Ostrel::Logging {
namespace {

using Platform::Log::Level;
using namespace std::chrono;

TEST(OstrelLoggerTest, LevelsReachThePlatformLog) {
    Platform::Log::Capture capture;
    OstrelLogger::Log("channel", "logged");
    OstrelLogger::Info("info");
    OstrelLogger::Warning("warning");
    OstrelLogger::Error("error");
    OstrelLogger::Exception(std::runtime_error("boom"));
    OstrelLogger::Exception(std::make_exception_ptr(std::logic_error("bang")));
    auto entries = capture.Entries();
    // Stops the test on a wrong count, since the loop below indexes expected by the number of
    // captured entries.
    ASSERT_EQ(entries.size(), 6u);
    // Log arrives at the Info level, as Info does, and its channel is not part of the message.
    // Both forms of Exception, an exception object and a handle, arrive with the text of what().
    const std::pair<Level, const char*> expected[] = {
        {Level::Info, "logged"},    {Level::Info, "info"},          {Level::Warning, "warning"},
        {Level::Error, "error"},    {Level::Exception, "boom"},     {Level::Exception, "bang"},
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].level, expected[i].first) << i;
        EXPECT_EQ(entries[i].message, expected[i].second) << i;
    }
}

TEST(OstrelLoggerTest, PlaceholdersAreFilledOnlyWhenValuesAreGiven) {
    Platform::Log::Capture capture;
    // With no values the text is not treated as a format, so the braces stay; with values, {0} is
    // filled and doubled braces become single ones.
    OstrelLogger::Info("value {0}");
    OstrelLogger::Info("value {0}", 5);
    OstrelLogger::Warning("{0} of {1}", "three", 4);
    OstrelLogger::Error("{{literal}} {0}", true);
    OstrelLogger::Log("ignored", "{1}/{0}", "a", "b");
    OstrelLogger::Info("broken {1}", 5); // names a value that was not given: written unchanged
    OstrelLogger::Info("lone { brace", 5);
    EXPECT_EQ(capture.Messages(Level::Info),
              (std::vector<std::string>{"value {0}", "value 5", "b/a", "broken {1}", "lone { brace"}));
    EXPECT_EQ(capture.Messages(Level::Warning), std::vector<std::string>{"three of 4"});
    EXPECT_EQ(capture.Messages(Level::Error), std::vector<std::string>{"{literal} true"});
}

TEST(OstrelLoggerTest, AssertLogsNothing) {
    Platform::Log::Capture capture;
    OstrelLogger::Assert(false, "failed {0}", 1);
    OstrelLogger::Assert(true, "held");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(OstrelLoggerTest, AnEmptyErrorHandleIsAnUnknownError) {
    Platform::Log::Capture capture;
    // A null handle holds nothing to rethrow, and std::rethrow_exception requires a non-null one,
    // so this case needs its own fixed text.
    OstrelLogger::Exception(std::exception_ptr());
    OstrelLogger::Exception(nullptr, std::exception_ptr());
    Platform::Log::Exception(std::exception_ptr());
    EXPECT_EQ(capture.Messages(Level::Exception),
              (std::vector<std::string>{"unknown error", "unknown error", "unknown error"}));
}

class OstrelLoggerContextTest : public TestSupport::EngineFixture {};

TEST_F(OstrelLoggerContextTest, AContextNamesItsObjectInTheLine) {
    Platform::Log::Capture capture;
    const Platform::GameObject* lobby = Platform::GameObject::Create("Lobby");
    OstrelLogger::Log(lobby, "channel", "logged {0}", 1);
    OstrelLogger::Info(lobby, "info");
    OstrelLogger::Warning(lobby, "{0} left", 3);
    OstrelLogger::Error(lobby, "error {0}");
    OstrelLogger::Exception(lobby, std::runtime_error("boom"));
    OstrelLogger::Exception(lobby, std::make_exception_ptr(std::logic_error("bang")));
    OstrelLogger::Assert(lobby, false, "failed");
    // The cast gives the null pointer the context type; a null context then yields the bare
    // message, without a bracketed prefix.
    OstrelLogger::Info(static_cast<const Platform::GameObject*>(nullptr), "no context");
    EXPECT_EQ(capture.Messages(Level::Info),
              (std::vector<std::string>{"[Lobby] logged 1", "[Lobby] info", "no context"}));
    EXPECT_EQ(capture.Messages(Level::Warning), std::vector<std::string>{"[Lobby] 3 left"});
    EXPECT_EQ(capture.Messages(Level::Error), std::vector<std::string>{"[Lobby] error {0}"});
    EXPECT_EQ(capture.Messages(Level::Exception), (std::vector<std::string>{"[Lobby] boom", "[Lobby] bang"}));
}

TEST(OstrelLoggerTest, FixMeFailsOnceExpired) {
    auto expiry = system_clock::time_point(sys_days{year{2020} / 1 / 2} + hours(18) + minutes(5) + seconds(9));
    try {
        OstrelLogger::FixMe(expiry, "remove the {0} hack", 1);
        ADD_FAILURE() << "an expired FIXME passed";
    } catch (const Exceptions::InvalidProgramException& e) {
        // The text goes into the message as written: {0} stays although the value 1 was passed.
        // The expiry appears as month, day, year and 24-hour time.
        EXPECT_STREQ(e.what(), "FIXME: remove the {0} hack (This FIXME expired on "
                               "01/02/2020 18:05:09, you must fix this to proceed.");
    }
    EXPECT_NO_THROW(OstrelLogger::FixMe(system_clock::now() + hours(24 * 365), "later"));
    // The expiry instant itself already counts as expired, while one nanosecond earlier still
    // passes. Passing the current time keeps this boundary independent of the real clock.
    EXPECT_THROW(OstrelLogger::FixMeAt(expiry, "at", expiry), Exceptions::InvalidProgramException);
    EXPECT_NO_THROW(OstrelLogger::FixMeAt(expiry, "before", expiry - nanoseconds(1)));
}

} // namespace
} // namespace Ostrel::Logging
