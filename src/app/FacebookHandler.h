#pragma once
// The social-network wrapper: initialisation of the SDK, log-in with read permissions, the
// e-mail and profile-picture graph queries, log-out with its wait for the SDK, and the picture the
// lobby shows as the player's avatar. Each step is posted as a framework event and reported to
// analytics. One instance, made at first use (which starts the SDK's initialisation).
//
// Main thread only: the SDK's callbacks and the routines (on the routine runner) run there.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/FBLoginSuccessEvent.h"
#include "events/app/FBInitCompleteEvent.h"
#include "events/app/FBLoginChangedEvent.h"
#include "events/app/FBLoginFailEvent.h"
#include "events/app/UserProfilePicLoadedEvent.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Texture2D.h"
#include "server/connection/SupervisorLinks.h"

namespace Platform::Sdk {
struct FacebookLoginResult;
struct FacebookGraphResult;
} // namespace Platform::Sdk

namespace Morrowgate::KestroCasino {

class FacebookHandler : public SocialNetworkLink {
public:
    using Action = std::function<void()>;
    using FacebookInfo = FBLoginSuccessEvent::FacebookInfo;
    using FBInitCompleteEvent = Morrowgate::KestroCasino::FBInitCompleteEvent;
    using FBLoginChangedEvent = Morrowgate::KestroCasino::FBLoginChangedEvent;
    using FBLoginSuccessEvent = Morrowgate::KestroCasino::FBLoginSuccessEvent;
    using FBLoginFailEvent = Morrowgate::KestroCasino::FBLoginFailEvent;
    using UserProfilePicLoadedEvent = Morrowgate::KestroCasino::UserProfilePicLoadedEvent;

    static inline const std::vector<std::string> _facebookBasicPermissions{"public_profile", "email"};
    static constexpr const char* EMAIL_QUERY = "/me/?fields=email";
    static constexpr const char* PICTURE_QUERY = "/me/picture?width=100&height=100&redirect=false";
    // The label the picture query is reported under.
    static constexpr const char* PICTURE_REPORT_LABEL = "/me/picture?width=200&height=200&redirect=false";
    // A 100 by 100 avatar is a few kilobytes; anything far larger or slower is not one.
    static constexpr std::chrono::milliseconds PICTURE_TIMEOUT{20000};
    static constexpr std::size_t PICTURE_MAX_BYTES = 1u << 20;

    // The one instance, made now when there is none; making it starts the SDK's initialisation.
    static FacebookHandler* Instance();
    // Drops the instance (its routines stop); the next use makes a fresh one. For tests and the
    // script driver, which start over with a new SDK state.
    static void ResetInstance();

    virtual ~FacebookHandler();

    void InitializeFacebook();
    // Absent permissions: the basic ones.
    void LoginToFacebook(std::optional<std::vector<std::string>> permissions = std::nullopt);
    void QueryPlayerEmail();
    // The e-mail of a graph answer: its "email" member when that is a text that is not empty.
    static std::optional<std::string> EmailFrom(const nlohmann::ordered_json& answer);
    // Logs out and waits for the SDK to confirm; either action may be missing. Nobody logged in:
    // neither runs. Each log-out is answered once, with its own actions.
    virtual void LogoutOfFacebook(Action onSuccess, Action onFail);
    void LogOutWithoutCallbacks() override { LogoutOfFacebook(nullptr, nullptr); }

    bool GetIsLoggedIn() const;
    bool GetIsInitialized() const;

    void FetchProfilePicUrl();
    // Only an https address is downloaded, within PICTURE_TIMEOUT and PICTURE_MAX_BYTES.
    void LoadProfilePicFromUrl(const std::string& address);
    Platform::UI::Texture2DPtr GetProfilePicture() const { return profilePicTexture; }
    Platform::UI::Texture2DPtr GetFBProfilePicture() const { return fbProfilPicTexture; }
    void OverrideProfilePicture(Platform::UI::Texture2DPtr picture) { profilePicTexture = std::move(picture); }

    const std::vector<std::string>& Permissions() const { return _permissions; }
    int32_t LogoutLoopCounter() const { return logoutLoopCounter; }
    // Picture downloads and log-out waits still running.
    int RoutinesRunning() const;

    std::optional<std::string> PlayerEmail;
    bool isQueryingInformation = false;
    bool picDownloaded = false;
    int32_t LOGOUT_LOOP_MAX = 0;

protected:
    // Doubles may derive.
    FacebookHandler();

    // Polls the SDK until nobody is logged in or LOGOUT_LOOP_MAX polls have passed, then answers
    // with the given actions.
    virtual Platform::Routine WaitForLogout(Action onSuccess, Action onFail);

private:
    void OnInitComplete();
    void OnLoginToFacebookResult(const Platform::Sdk::FacebookLoginResult& result);
    void SetPlayerEmail(const Platform::Sdk::FacebookGraphResult& result);
    void OnFetchProfilePicUrlComplete(const Platform::Sdk::FacebookGraphResult& result);
    Platform::Routine LoadProfilePicAsync(std::string address);
    void OnLogoutSuccess(const Action& onSuccess);
    void OnLogoutFail(const Action& onFail);
    void Run(Platform::Routine routine);

    std::vector<std::string> _permissions;
    int32_t logoutLoopCounter = 0;
    Platform::UI::Texture2DPtr profilePicTexture;
    Platform::UI::Texture2DPtr fbProfilPicTexture;
    std::vector<Platform::RoutineHandle> routines_;
    // Graph answers that arrive after the instance went are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Morrowgate::KestroCasino
