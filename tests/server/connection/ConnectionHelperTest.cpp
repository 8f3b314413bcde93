/*
 * Runs ConnectionHelper against settings held in memory and a scene made of a framework root plus
 * an application object, with time taken from the test engine. A test feeds the helper through
 * stored settings, engine pause and quit, or framework events, and then reads its fields, the
 * settings or the journal. The recording doubles write into one shared journal, so comparing it
 * checks the order of calls as well as their presence. SetUp swaps in the settings before it
 * creates the components, and TearDown puts the former settings back.
 */
#include "server/connection/ConnectionHelper.h"

#include <gtest/gtest.h>

#include <chrono>

#include "ConnectionDoubles.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "events/server/ConnectionLostEvent.h"
#include "events/server/ReconnectedEvent.h"
#include "events/server/ReconnectFailedEvent.h"
#include "events/server/DifferentDeviceConnectionEvent.h"
#include "server/socket/SocketIoManager.h"
#include "support/EngineFixture.h"

namespace ConnectionTest {
namespace {

using namespace std::chrono_literals;
using Morrowgate::KestroCasino::BrindelEventType;
using Ostrel::Events::EventDispatcher;
using Ostrel::Text::InvariantFormat;
using Platform::GameObject;

class ConnectionHelperTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        // SetCurrent hands back the settings it replaces; they are held in previous so that
        // TearDown can return them.
        previous = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        auto* root = GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize({});
        auto* application = GameObject::Create("Application");
        app = application->AddComponent<RecordingSession>();
        helper = application->AddComponent<ConnectionHelper>();
        app->helper = helper;
    }
    void TearDown() override { Platform::LocalSettings::SetCurrent(std::move(previous)); }

    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }
    // Formats the moment that lies the given span before the engine's present time. A negative
    // span gives a time ahead: -3600s is one hour in the future.
    std::string StoredTime(std::chrono::system_clock::duration ago) { return InvariantFormat::RoundTrip(engine.UtcNow() - ago); }
    // The tests read the outcome right after this call without running a frame, so they rely on
    // listeners being run inside TriggerEvent.
    void Post(BrindelEventType type) { EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(type)); }

    std::unique_ptr<Platform::LocalSettings> previous;
    // Plain pointers to components that belong to the scene; they give no ownership and dangle
    // once the application object is destroyed.
    RecordingSession* app = nullptr;
    ConnectionHelper* helper = nullptr;
    Journal journal;
};

struct SessionCase {
    const char* name;
    std::optional<std::string> stored; // nullopt: no key
    int threshold;
    bool isNew;
};

// The rule behind the rows is that a session is new when the exact time since the stored moment is
// greater than the threshold. With a threshold of 10, 10.1 s is new while 10 s and 9.9 s are not;
// with 0, even 100 ns is new. A future time gives a negative span, so it is not new, and a missing
// or unreadable time counts as new. The 0 s row needs a clock that stands still between building
// the table and the check.
TEST_F(ConnectionHelperTest, NewSessionRule) {
    const SessionCase cases[] = {
        {"nothing stored", std::nullopt, 0, true},
        {"ended this very second", StoredTime(0s), 0, false},
        {"ended a second ago", StoredTime(1s), 0, true},
        {"ended half a second ago", StoredTime(500ms), 0, true},
        {"ended a tick of the stored format ago", StoredTime(100ns), 0, true},
        {"just past the threshold", StoredTime(10s + 100ms), 10, true},
        {"just inside the threshold", StoredTime(9s + 900ms), 10, false},
        {"exactly at the threshold", StoredTime(10s), 10, false},
        {"ended in the future", StoredTime(-3600s), 0, false},
        {"inside the threshold", StoredTime(5s), 10, false},
        {"past the threshold", StoredTime(11s), 10, true},
        // Centuries apart: too far for the clock's own tick counter.
        {"earliest readable date", "1678-01-01T00:00:00.0000000Z", 0, true},
        {"not a date", "yesterday", 0, true},
        {"empty text", "", 0, true},
    };
    for (const auto& c : cases) {
        // Settings outlive a loop step, so without this a row with no stored value would see the
        // key of an earlier row.
        Settings().DeleteAll();
        if (c.stored) Settings().SetString(ConnectionHelper::SOCKET_CONNECTION_KEY, *c.stored);
        helper->sessionTimeoutThreshold = c.threshold;
        EXPECT_EQ(helper->DetermineNewSessionStatus(), c.isNew) << c.name;
    }
}

// Within one clock second: whole seconds on both sides would see no time at all.
TEST_F(ConnectionHelperTest, NewSessionRuleComparesExactDurations) {
    // Sets the clock to .700 of a second, so the time stored 500 ms earlier is .200 of the same
    // second. From an arbitrary start the two could fall in different seconds, and a whole-second
    // comparison would then see time pass too.
    clock.SetUtcNow(std::chrono::floor<std::chrono::seconds>(clock.UtcNow()) + 700ms);
    Settings().SetString(ConnectionHelper::SOCKET_CONNECTION_KEY, StoredTime(500ms));
    helper->sessionTimeoutThreshold = 0;
    EXPECT_TRUE(helper->DetermineNewSessionStatus());
}

TEST_F(ConnectionHelperTest, SavesBothKeysOnlyWithASessionId) {
    // Without a session id the save writes neither key, so no time is left behind without the id
    // it belongs to.
    helper->SaveLastSessionInformation();
    EXPECT_FALSE(Settings().HasKey(ConnectionHelper::SOCKET_CONNECTION_KEY));
    EXPECT_FALSE(Settings().HasKey(ConnectionHelper::SAVED_SESSION_ID));

    helper->Session_Id = "sid-1";
    helper->SaveLastSessionInformation();
    EXPECT_EQ(Settings().GetString(ConnectionHelper::SOCKET_CONNECTION_KEY), InvariantFormat::RoundTrip(engine.UtcNow()));
    EXPECT_EQ(Settings().GetString(ConnectionHelper::SAVED_SESSION_ID), "sid-1");
}

TEST_F(ConnectionHelperTest, PauseSavesAndResumeClearsTheRecentFlagAfterFourSeconds) {
    engine.SetPaused(true);
    EXPECT_TRUE(helper->isPaused);
    EXPECT_TRUE(helper->wasPausedRecently);
    EXPECT_FALSE(Settings().HasKey(ConnectionHelper::SOCKET_CONNECTION_KEY)); // no session id yet
    engine.SetPaused(false);
    EXPECT_FALSE(helper->isPaused);
    // Three one-second frames after the resume stay inside the four seconds; the two that follow
    // bring the total to five, past the limit. The frame at exactly four seconds is left
    // unchecked.
    Frames(3, 1.0);
    EXPECT_TRUE(helper->wasPausedRecently);
    Frames(2, 1.0);
    EXPECT_FALSE(helper->wasPausedRecently);

    // With an id set, the same pause now also stores the session, which the first pause could not
    // do.
    helper->Session_Id = "sid-2";
    engine.SetPaused(true);
    EXPECT_TRUE(helper->wasPausedRecently);
    EXPECT_EQ(Settings().GetString(ConnectionHelper::SAVED_SESSION_ID), "sid-2");
}

TEST_F(ConnectionHelperTest, AnotherDeviceLogsOutThenShowsSessionEnded) {
    RecordingDialogs dialogs(journal);
    RecordingFacebook facebook(journal);
    Post(BrindelEventType::DIFFERENT_DEVICE_CONNECTION);
    EXPECT_EQ(journal, (Journal{"LogoutOfFacebook", "Open SESSION_ENDED"}));
}

TEST_F(ConnectionHelperTest, ConnectionEventsSetInternetConnected) {
    Post(BrindelEventType::CONNECTION_LOST);
    EXPECT_FALSE(helper->InternetConnected);
    Post(BrindelEventType::RECONNECTED);
    EXPECT_TRUE(helper->InternetConnected);
}

TEST_F(ConnectionHelperTest, QuitDropsTheSocketAndTheDeviceListenerButKeepsTheConnectionListeners) {
    // A device listener that survived the quit would leave an entry through this double; without
    // it the empty journal further down would say little.
    RecordingDialogs dialogs(journal);
    helper->Session_Id = "sid-3";
    engine.Quit();
    EXPECT_EQ(helper->SocketIo(), nullptr);
    EXPECT_EQ(Settings().GetString(ConnectionHelper::SAVED_SESSION_ID), "sid-3");
    Post(BrindelEventType::DIFFERENT_DEVICE_CONNECTION);
    EXPECT_TRUE(journal.empty());
    Post(BrindelEventType::CONNECTION_LOST);
    EXPECT_FALSE(helper->InternetConnected);
    helper->DisconnectWithoutTriggeringEvent(); // no socket: nothing
    EXPECT_FALSE(helper->IsInternetConnected());
}

TEST_F(ConnectionHelperTest, ADestroyedHelperLeavesNoListenerBehind) {
    RecordingDialogs dialogs(journal);
    RecordingFacebook facebook(journal);
    // From here on helper must not be read. The events are posted after a further frame, and the
    // two doubles are there to record what a leftover device listener would do.
    helper->Object().Destroy();
    Frames(1);
    // A listener left behind would call into the destroyed component (and the sanitizers would
    // report the use after free).
    Post(BrindelEventType::DIFFERENT_DEVICE_CONNECTION);
    Post(BrindelEventType::RECONNECTED);
    Post(BrindelEventType::CONNECTION_LOST);
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace ConnectionTest
