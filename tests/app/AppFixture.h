#pragma once
// The application object on the manual clock, with the lobby scene's popup part (and probe
// dialogs for the reward and purchase popups), in-memory stored settings, a scripted HTTP client
// that answers when told, recording analytics and a log of the events the object posts.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/AnalyticsTap.h"
#include "app/App.h"
#include "framework/events/Callback.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/storage/LocalSettings.h"
#include "server/core/GameServiceFixture.h"
#include "support/AppSettingsEnv.h"
#include "ui/dialogs/PopupManager.h"

namespace AppTests {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;

// The application object's reports as the publisher received them: "fin_api_call <call> 1|0
// [<error>]" and "force_reload".
class RecordingAnalytics {
public:
    TestSupport::AnalyticsTap tap;
    std::vector<std::string> Calls() const;
    void Clear() { tap.Clear(); }
};

// The "cache_setup" group's values of one answer.
struct CacheSetup {
    int minVersion = 1;
    int threshold = 600;
    int cacheClearCounter = 0;
};

class AppFixture : public TestSupport::GameServiceFixture {
protected:
    static constexpr int kBuildNumber = 120;

    void SetUp() override;
    void TearDown() override;

    // Makes the application object (the lobby controller's first step).
    void MakeApp();
    // The configuration fetch's reply, queued for the next GET "/config/group/all".
    void QueueConfig(const CacheSetup& cache);
    void QueueConfigFailure(int status = 500);
    // Answers every waiting request and runs frames until the answers have arrived; the
    // configuration error dialogs of the groups the answer lacks are closed again.
    void AnswerRequests();
    // Fetches with a recorded pair and answers it.
    void LoadConfig(const CacheSetup& cache);
    int ConfigRequests() const;

    void SignIn();
    void LoseFocus() { engine.SetFocus(false); }
    void RegainFocus() { engine.SetFocus(true); }
    // Advances the clocks by whole seconds in one step, as time spent in the background.
    void Away(double seconds) {
        clock.Advance(seconds);
        engine.Step();
    }
    void PostForceReloadBlock(bool blocked);

    Platform::GameObject* Open(DialogName name);
    bool IsOpen(DialogName name) const { return popups->GetActiveDialog(name) != nullptr; }
    int Count(const std::string& text) const;

    // The configuration asset's social-network application id.
    std::string socialAppId = "prod-app-id";
    TestSupport::AppSettingsEnv appSettings;
    std::shared_ptr<Platform::Net::FakeHttpClient> http =
        std::make_shared<Platform::Net::FakeHttpClient>(Platform::Net::FakeHttpClient::Mode::OnDemand);
    RecordingAnalytics analytics;
    Platform::Log::Capture log;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    App* app = nullptr;
    // "SERVER_CONFIG_LOADED", "MARKETING_EVENTS_ALLOWED true", "CLEAR_ENGINE_CACHE automatic", ...
    std::vector<std::string> events;
    // What the recorded configuration pair heard: "success", "fail <text>".
    std::vector<std::string> pair;

private:
    void Record(const Ostrel::Events::IEvent& event);
    Ostrel::Events::Callback recorder_{this, &AppFixture::Record};
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
    Platform::DeviceInfo previousDevice_;
};

} // namespace AppTests
