#pragma once
// The lobby scene's popup and connection parts on the manual clock: the popup manager with the
// system and connection dialogs, the reconnecting overlay, recording analytics and a log of the
// reload events. Connection events are posted by the tests themselves.
#include <string>
#include <vector>

#include "../DialogFixture.h"
#include "app/App.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/sdk/CrashReporting.h"
#include "support/AppSettingsEnv.h"
#include "ui/connection/ConnectionTemplates.h"
#include "ui/connection/LostConnectionDialog.h"
#include "ui/connection/PoorNetworkHandler.h"
#include "../../server/connection/ConnectionDoubles.h"

namespace ConnectionUiTest {

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::DialogName;

class ConnectionUiFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void Post(BrindelEventType type) { Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(type)); }
    // Steps whole seconds of game time, one frame per quarter second.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 4 + 0.5), 0.25); }

    bool OverlayShown() const { return handler->whiteBG.Get()->ActiveSelf(); }
    LostConnectionDialog* LostDialog() const;
    std::string LostDialogBody() const;
    std::vector<std::string> HandledErrors() const;

    DialogTests::RecordingAnalytics analytics;
    // The application object with its supervisor, whose socket the dialog's Retry connects.
    TestSupport::AppSettingsEnv appSettings;
    Morrowgate::KestroCasino::App* app = nullptr;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    PoorNetworkHandler* handler = nullptr;
    // "RELOAD_LOBBY_AS_NEW_USER false", "POPUP_CLOSE_COMPLETE SESSION_ENDED", ...
    std::vector<std::string> events;

private:
    void Record(const Ostrel::Events::IEvent& event);
    Ostrel::Events::Callback recorder_{[this](const Ostrel::Events::IEvent& event) { Record(event); }};
};

} // namespace ConnectionUiTest
