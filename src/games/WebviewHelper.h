#pragma once
// The web game host: turns a game descriptor into its provider's page address (after a launch
// token where the provider needs one), creates the game's web view over the lobby with the page
// bridge, hands the page's batches to the machine session, hides and shows the page around
// dialogs and in-app messages, and destroys it on the way back to the lobby.
//
// A launch that cannot end in a page (a failed token, the system-browser road, a page that
// fails to load, crashes or never reports ready) resets the machine session and ends in the
// "Error" dialog, whose closing returns to the lobby. Every launch has a generation: a token
// answer of an older launch, or one that arrives after the player left, loads nothing.
//
// Main thread only: event handlers, game-service callbacks, web view callbacks (delivered by
// the view host's Pump in the frame loop) and the routines.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/Callback.h"
#include "framework/web/UriQueryBuilder.h"
#include "games/BridgeScript.h"
#include "games/TrustedOrigins.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Tweens.h"
#include "platform/webview/WebView.h"
#include "server/api/EventGameListAPI.h"
#include "server/core/GameService.h"
#include "server/records/CoreGameInfo.h"
#include "ui/dialogs/WebGameHost.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Image;
}

namespace Morrowgate::KestroCasino {

class WebviewHelper : public Platform::Component, public WebGameHost {
public:
    using Games = Ostrel::GameHub::CoreGameInfo::Games;
    using BetLevels = Ostrel::GameHub::CoreGameInfo::BetLevels;
    using UriQueryBuilder = Ostrel::Web::UriQueryBuilder;

    struct InceptionData {
        std::string ExternalId;
        std::string GameType;
    };

    static constexpr const char* HIGH_QUALITY = "tablet";
    static constexpr const char* LOW_QUALITY = "mobile";
    static constexpr const char* LAUNCH_ERROR_TITLE = "Error";
    static constexpr const char* LAUNCH_ERROR_BODY = "This game is not currently available to play.\nPlease try again later.";
    // How long a loaded page may take to report ready before the launch counts as failed.
    static constexpr double READY_LIMIT_SECONDS = 45.0;

    // Scene-set: the host that makes each game's view, the container the view follows, the
    // black backdrop and the spinner.
    Platform::WebView::WebViewHost* _webViewTemplate = nullptr;
    Platform::Weak<Platform::UI::Image> _webviewContainer;
    std::unique_ptr<Platform::WebView::WebView> _webView;
    // The dormant view of the browser build road; none on this platform.
    void* _webviewWebGL = nullptr;
    bool webViewLocked = false;
    Platform::Weak<Platform::GameObject> blackScreenBackground;
    Platform::Weak<Platform::GameObject> loadingCircle;
    Platform::UI::TweenHandle loadingTweenDescr;
    std::deque<std::string> gameQueue;
    float webglDisplayHeight = 100;
    float webglDisplayWidth = 100;
    bool webViewHiddenWebGL = false;
    Platform::WebView::Subscription _pageFinishedDelegate;
    std::string playNGoHost;

    // Bridge timing; tests shorten the resend.
    BridgeScript::Options bridgeTiming;

    // Hooks.
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;

    // Launches.
    void OnLoadGameRequest(const Ostrel::Events::IEvent& event);
    void LaunchGameFromGameInfo(const Games& gameInfo, const std::string& currentLobby);
    bool LaunchGameFromName(const std::string& gameName) override;
    void OnGDMGamesUpdated(const Ostrel::Events::IEvent& event);
    void LoadGameWithJavascriptExecution(const UriQueryBuilder& uri, const Games& gameInfo);
    void LoadGame(const std::string& uri, const std::string& eventHandlingJS, const std::string& provider);
    void MakeWebView(const std::string& uri, const std::string& eventHandlingJS, const std::string& provider);
    void DestroyGame(bool handleNavWidget) override;
    void ReturnToLobby() override;
    bool IsWebviewActive() const { return _webView != nullptr; }
    bool IsReturnToLobbyPossible() const override { return _webView != nullptr || _webviewWebGL != nullptr; }
    void OnGameLoaded() override {}
    void SetUserCurrentGame(const std::string& name);
    std::string DetermineAssetQuality() const;
    std::string GetPlayngoContext() const;
    // The two rules on their inputs: the device class, and the context of the first level at or
    // above the player's (the walk stops at a level that is not a whole number).
    static std::string AssetQualityFor(bool amazon, int systemMemoryMb, int32_t minMemoryGb, const std::string& amazonQuality);
    static std::string PlayngoContextFor(const std::vector<std::string>& levels, const std::vector<std::string>& values,
                                         const std::string& defaultContext, int32_t level);
    static InceptionData ParseInceptionData(const std::optional<std::string>& data);

    // The page side.
    std::string GetEventHandlingJS(const std::vector<BetLevels>& betLevels, const std::string& betlines,
                                   bool forceAllBetLevels, const std::string& provider);
    void OnPageFinishedFromWebview(const std::string& js);
    void OnMessageReceivedFromWebview(const std::string& message);
    void JavaResponse(const Platform::WebView::EvaluateResult& payload);
    void SetWebviewBGColor();
    void ExecuteSoundJavascript(bool isMute);
    void ExecuteBalanceIncreasedJavascript(int64_t newBalance);

    // Event game lists and catalogue failures (nothing calls them yet): a list's start waits
    // frame by frame for its start time (less the server's clock offset); a failure opens the
    // error dialog with its message.
    using EventGameList = Ostrel::GameHub::GameService::EventGameListAPI::EventGamesLists;
    Platform::Routine HandleEventGameListStart(EventGameList list);
    void OnEventGameListFail(const Ostrel::GameHub::WebRequestResultPtr& result, const std::string& errorMessage);
    void OnGamesInfoRequestFail(const Ostrel::GameHub::WebRequestResultPtr& result, const std::string& errorMessage);
    void OnLeaderboardsFailure(const Ostrel::GameHub::WebRequestResultPtr& result, const std::string& error);

    // WebGameHost: shown and hidden at once.
    void HideGamePage(float fadeSeconds) override;
    void ShowGamePage(float fadeSeconds) override;

    // The current launch's identity, for tests and the script driver.
    uint64_t LaunchGeneration() const { return generation_; }
    // A launch is under way or its page runs; false after it failed or the player left.
    bool LaunchPending() const { return !launchEnded_; }
    const std::string& PageOrigin() const { return pageOrigin_; }
    const std::string& CurrentAddress() const { return currentAddress_; }

private:
    // Event handlers.
    void OnPopupOpen(const Ostrel::Events::IEvent& event);
    void OnPopupCloseComplete(const Ostrel::Events::IEvent& event);
    void OnIAMShowingEvent(const Ostrel::Events::IEvent& event);
    Platform::Routine WaitBeforeHandlingIAMShowingEvent(bool isShowing);
    void OnRightBarOpenEvent(const Ostrel::Events::IEvent& event);
    void OnLockWebview(const Ostrel::Events::IEvent& event);
    void OnUnlockWebview(const Ostrel::Events::IEvent& event);
    void OnClearWebviewCache(const Ostrel::Events::IEvent& event);
    void OnErrorDialogLobbyButtonClicked(const Ostrel::Events::IEvent& event);
    void OnSoundChanged(const Ostrel::Events::IEvent& event);
    void OnBalanceIncreased(const Ostrel::Events::IEvent& event);
    void OnLevelUp(const Ostrel::Events::IEvent& event);
    void OnUserProfileUpdated(const Ostrel::Events::IEvent& event);
    void OnGameReady(const Ostrel::Events::IEvent& event);
    void OnGameLaunceErrPopupCloseComplete();

    // Launch roads and failures.
    bool IsCurrentLaunch(uint64_t generation) const { return generation == generation_ && !launchEnded_; }
    void LaunchFailed(const std::string& why);
    void ShowLaunchError();
    void ShowCatalogueFailure(const std::string& message);
    void SetView(bool shown);
    void StopSpinner();
    Platform::Routine WaitForReady(uint64_t generation);
    std::string NewNonce();

    struct Listener {
        const char* key;
        void (WebviewHelper::*handler)(const Ostrel::Events::IEvent&);
    };
    static const std::vector<Listener>& Listeners();
    std::vector<Ostrel::Events::Callback> callbacks_;

    std::vector<Platform::WebView::Subscription> viewSubscriptions_;
    Platform::RoutineHandle iamRoutine_;
    Platform::RoutineHandle readyRoutine_;
    uint64_t generation_ = 0;
    bool launchEnded_ = true;
    bool pageReady_ = false;
    bool pageFinished_ = false;
    std::string pageOrigin_;
    // The descriptor address of the launch being loaded.
    std::string pendingUrl_;
    std::string currentAddress_;
    std::string nonce_;
    // The unarmed copy of the last bridge script, run at every document start.
    std::string documentStartJS_;
    int64_t lastSeq_ = 0;
    std::optional<TrustedOrigins> trusted_;
    // Server answers hold it weakly: an answer after the host is gone does nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

} // namespace Morrowgate::KestroCasino
