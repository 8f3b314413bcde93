/*
 * Hosts one game page at a time in a web view and ties its life to the app's events. LoadGame
 * tears down an earlier page and builds the next. A failed load, a lost page or a missed ready
 * limit leads to LaunchFailed, whose error dialog returns the player to the lobby when it closes.
 * Every teardown raises generation_, and delayed work compares the value it captured before it
 * acts on the view. While webViewLocked is set, the popup, right bar and IAM handlers leave the
 * page alone.
 */
#include "games/WebviewHelper.h"

#include <random>

#include "events/app/BalanceIncreaseEvent.h"
#include "events/audio/SoundChangedEvent.h"
#include "events/games/GameLoadEvent.h"
#include "events/games/IAMShowingEvent.h"
#include "events/games/ReturnToLobbyEvent.h"
#include "events/lobby/RightBarOpenEvent.h"
#include "events/games/WebviewClosedBrindelEvent.h"
#include "events/games/WebviewClosedEvent.h"
#include "events/games/WebviewOpenedEvent.h"
#include "events/ui/PlayQueuedPopups.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "games/GameAddress.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::EventDispatcher;
using Ostrel::Events::IEvent;
using Ostrel::Logging::OstrelLogger;
using B = BrindelEventType;
using C = CasinoEventType;

// One table serves both adding and removing listeners, and its order must not change in between,
// since callbacks_ is matched to it by index.
const std::vector<WebviewHelper::Listener>& WebviewHelper::Listeners() {
    static const std::vector<Listener> table{
        {"ERROR_DIALOG_LOBBY_BUTTON_CLICKED", &WebviewHelper::OnErrorDialogLobbyButtonClicked},
        {"POPUP_OPEN", &WebviewHelper::OnPopupOpen},
        {"POPUP_CLOSE_COMPLETE", &WebviewHelper::OnPopupCloseComplete},
        {"LOCK_WEBVIEW", &WebviewHelper::OnLockWebview},
        {"UNLOCK_WEBVIEW", &WebviewHelper::OnUnlockWebview},
        {"BALANCE_INCREASE", &WebviewHelper::OnBalanceIncreased},
        {"IAM_SHOWING", &WebviewHelper::OnIAMShowingEvent},
        {"SOUND_CHANGED", &WebviewHelper::OnSoundChanged},
        {"CLEAR_WEBVIEW_CACHE", &WebviewHelper::OnClearWebviewCache},
        {"RIGHT_BAR_OPEN", &WebviewHelper::OnRightBarOpenEvent},
        {"LOAD_GAME_REQUEST", &WebviewHelper::OnLoadGameRequest},
        {"GDM_GAMES_SET", &WebviewHelper::OnGDMGamesUpdated},
        {"LEVEL_UP", &WebviewHelper::OnLevelUp},
        {"USER_PROFILE_UPDATED", &WebviewHelper::OnUserProfileUpdated},
        // The ready message of the page, as the machine session reports it.
        {"GAME_LOADED", &WebviewHelper::OnGameReady},
    };
    return table;
}

void WebviewHelper::OnCreated() {
    for (const auto& listener : Listeners()) {
        callbacks_.emplace_back(this, listener.handler);
        EventDispatcher::AddListener(listener.key, callbacks_.back());
    }
    WebGameHost::Register(this);
}

void WebviewHelper::OnSceneStart() {
    // The lobby reports no safe-area offset and no tablet screen on this platform, so the
    // container keeps its scene layout.
}

// The page goes first, while the helper is still registered. The second bound in the loop covers a
// helper whose callbacks_ holds fewer entries than the table, for example when OnCreated did not
// run.
void WebviewHelper::OnDestroyed() {
    DestroyGame(false);
    for (size_t i = 0; i < Listeners().size() && i < callbacks_.size(); ++i)
        EventDispatcher::RemoveListener(Listeners()[i].key, callbacks_[i]);
    callbacks_.clear();
    // Another helper may have registered since, and its registration must not be cleared by this
    // one.
    if (WebGameHost::Instance() == this) WebGameHost::Register(nullptr);
}

std::string WebviewHelper::NewNonce() {
    std::random_device device;
    std::string nonce;
    static constexpr char kHex[] = "0123456789abcdef";
    // The low four bits pick one hex digit, so 0x2b gives "b", and 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) nonce += kHex[device() & 15];
    return nonce;
}

// WebviewClosedEvent is sent only when a page really was open, and before the new page is made. If
// no view could be made, the load and opened events are not sent, because MakeWebView has already
// reported the failure.
void WebviewHelper::LoadGame(const std::string& uri, const std::string& eventHandlingJS, const std::string& provider) {
    DestroyGame(_webView != nullptr);
    MakeWebView(uri, eventHandlingJS, provider);
    if (!_webView) return;
    EventDispatcher::TriggerEvent(GameLoadEvent());
    EventDispatcher::TriggerEvent(WebviewOpenedEvent());
}

void WebviewHelper::MakeWebView(const std::string& uri, const std::string& eventHandlingJS, const std::string& provider) {
    if (!_webViewTemplate) {
        OstrelLogger::Error("WebviewHelper - no web view host; the game page cannot be made");
        LaunchFailed("no web view host");
        return;
    }
    auto* root = Ostrel::Core::OstrelManager::Instance();
    const bool production = root && root->Config().IsProductionEnvironment;
    _webView = _webViewTemplate->CreateView();
    if (auto* container = _webviewContainer.Get()) {
        container->Object().SetActive(true);
        auto rect = container->Object().Transform().WorldRect();
        _webView->SetFrame({static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                            static_cast<int>(rect.height)});
    }
    _webView->SetBackgroundColor({5, 5, 5, 1.0});
    // The view counts as visible but is fully transparent. SetView changes only visibility, so it
    // does not reveal the page by itself.
    _webView->SetAlpha(0);
    _webView->SetVisible(true);

    // Only the loaded page's own origin may use the message function, and only when trusted.
    if (!trusted_) trusted_ = TrustedOrigins::ForEnvironment(production);
    if (trusted_->IsTrusted(pageOrigin_)) _webView->TrustOrigin(pageOrigin_);
    else OstrelLogger::Warning("WebviewHelper - the game page's origin is not trusted; its messages are refused: " +
                               Ostrel::Web::PageAddress::ForLog(uri));
    // The bridge is in place before the page's own scripts run, so an early message waits.
    _webView->AddDocumentStartScript(documentStartJS_.empty() ? eventHandlingJS : documentStartJS_, Platform::WebView::ScriptWorld::App);

    (void)provider;
    // The script is copied into the callback because the load finishes after this call has
    // returned.
    _pageFinishedDelegate = _webView->OnLoadFinished([this, eventHandlingJS](const std::string& address) {
        if (address == "about:blank") return;
        OnPageFinishedFromWebview(eventHandlingJS);
    });
    // The callbacks hold a plain this pointer. Keeping their subscriptions here lets DestroyGame
    // drop them before the view goes.
    viewSubscriptions_.push_back(_webView->OnMessage([this](const std::string& m) { OnMessageReceivedFromWebview(m); }));
    viewSubscriptions_.push_back(_webView->OnLoadFailed([this](const Platform::WebView::LoadFailure& failure) {
        LaunchFailed("the game page did not load: " + failure.reason);
    }));
    viewSubscriptions_.push_back(
        _webView->OnPageGone([this](const std::string& reason) { LaunchFailed("the game page is gone: " + reason); }));

    // Loaded as built: undoing the escapes would let a token's "+", "&" or "#" change the query.
    // The load waits for one round trip through the page, so the document-start bridge is in
    // place in the browser before the game's document begins.
    currentAddress_ = uri;
    // The result may arrive after this page was closed or replaced. If 4 was captured and a
    // teardown has made the counter 5, the address is not loaded into the newer view.
    _webView->Evaluate("0", [this, generation = generation_, uri](const Platform::WebView::EvaluateResult&) {
        if (generation == generation_ && _webView) _webView->Load(uri);
    });

    if (auto* backdrop = blackScreenBackground.Get()) backdrop->SetActive(true);
    if (auto* spinner = loadingCircle.Get()) {
        spinner->SetActive(true);
        loadingTweenDescr = Platform::UI::Tweens::Rotate(*spinner, -360.0f, 1.0f);
        loadingTweenDescr.SetEase(Platform::UI::Ease::Linear).SetLoops(-1);
    }
    readyRoutine_ = StartRoutine(WaitForReady(generation_));
}

// Fails the launch when OnGameReady has not set pageReady_ within the limit. A wait left from an
// earlier page sees a different generation and does nothing.
Platform::Routine WebviewHelper::WaitForReady(uint64_t generation) {
    co_await Platform::Wait::Seconds(READY_LIMIT_SECONDS);
    if (generation == generation_ && _webView && !pageReady_) LaunchFailed("the game page did not report ready in time");
}

void WebviewHelper::OnGameReady(const IEvent&) { pageReady_ = true; }

// Kills the kept rotation first, then any other tween still running on the spinner. The spinner
// object itself stays active.
void WebviewHelper::StopSpinner() {
    loadingTweenDescr.Kill();
    loadingTweenDescr = {};
    if (auto* spinner = loadingCircle.Get()) Platform::UI::Tweens::KillTweensOf(*spinner);
}

// Does nothing without a view, so repeated calls send no second closed event. The counter rises
// and the subscriptions go before "about:blank" is loaded, so neither delayed work nor the blank
// page reports back for the old game. handleNavWidget adds WebviewClosedEvent;
// WebviewClosedBrindelEvent is sent either way.
void WebviewHelper::DestroyGame(bool handleNavWidget) {
    if (!_webView) return;
    ++generation_;
    _pageFinishedDelegate.Reset();
    viewSubscriptions_.clear();
    readyRoutine_.Stop();
    _webView->Load("about:blank");
    StopSpinner();
    if (handleNavWidget) EventDispatcher::TriggerEvent(WebviewClosedEvent());
    EventDispatcher::TriggerEvent(WebviewClosedBrindelEvent());
    _webView->Destroy();
    _webView.reset();
    currentAddress_.clear();
    pageReady_ = false;
    pageFinished_ = false;
}

void WebviewHelper::ReturnToLobby() {
    // A launch waiting for its token ends here too.
    ++generation_;
    // Makes a late LaunchFailed return early, so no error dialog appears over the lobby.
    // DestroyGame may raise the counter a second time, which changes nothing because it is only
    // compared for equality.
    launchEnded_ = true;
    DestroyGame(false);
    if (auto* container = _webviewContainer.Get()) container->Object().SetActive(false);
    if (auto* backdrop = blackScreenBackground.Get()) backdrop->SetActive(false);
    EventDispatcher::TriggerEvent(ReturnToLobbyEvent());
    EventDispatcher::TriggerEvent(PlayQueuedPopups(0));
}

// Common end of every failed launch. Once the launch has ended and the view is gone, further calls
// return at once, so two reports of one failure show one dialog.
void WebviewHelper::LaunchFailed(const std::string& why) {
    if (launchEnded_ && !_webView) return;
    OstrelLogger::Warning("WebviewHelper - the game launch failed: " + why);
    launchEnded_ = true;
    ++generation_;
    // DestroyGame sends WebviewClosedBrindelEvent itself. A launch that failed before it had a
    // view sends it here, so listeners hear of the end in both cases.
    if (_webView) DestroyGame(true);
    else EventDispatcher::TriggerEvent(WebviewClosedBrindelEvent());
    ShowLaunchError();
}

// The way back to the lobby runs through the dialog's close callback. Without a popup manager
// there would be no such callback, so the return happens directly.
void WebviewHelper::ShowLaunchError() {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        ReturnToLobby();
        return;
    }
    auto data = std::make_shared<ErrorGenericDialogData>();
    data->Title = LAUNCH_ERROR_TITLE;
    data->Body = LAUNCH_ERROR_BODY;
    PopupOptions options;
    options.data = data;
    options.skipAnim = true;
    // The dialog can outlive this helper, so the callback holds a weak reference and does nothing
    // once the helper is gone.
    options.onClose = [weak = Platform::Weak<WebviewHelper>(this)] {
        if (auto* self = weak.Get()) self->OnGameLaunceErrPopupCloseComplete();
    };
    popups->CreatePopup(DialogName::ERROR_GENERIC, options);
}

void WebviewHelper::OnGameLaunceErrPopupCloseComplete() { ReturnToLobby(); }

// Changes visibility only; the page stays loaded and can be shown again without a new launch.
void WebviewHelper::SetView(bool shown) {
    if (_webView) _webView->SetVisible(shown);
}

void WebviewHelper::HideGamePage(float) { SetView(false); }
void WebviewHelper::ShowGamePage(float) { SetView(true); }

// Hides the page while a dialog is open. XP_DETAIL and INPUT_BLOCKER leave it in view, and
// OnPopupCloseComplete skips the same two so that their closing does not show a page hidden for
// another reason.
void WebviewHelper::OnPopupOpen(const IEvent& event) {
    auto* open = dynamic_cast<const PopupManager::PopupOpenEvent*>(&event);
    if (!open || !open->dialog) return;
    auto name = open->dialog->GetDialogName();
    if (name == DialogName::XP_DETAIL || name == DialogName::INPUT_BLOCKER) return;
    if (!webViewLocked && _webView) SetView(false);
}

void WebviewHelper::OnPopupCloseComplete(const IEvent& event) {
    auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event);
    auto* popups = PopupManager::Instance();
    if (closed && closed->dialog) {
        auto name = closed->dialog->GetDialogName();
        if (name == DialogName::XP_DETAIL || name == DialogName::INPUT_BLOCKER || name == DialogName::LOYALTY_HELP) return;
        // The store is still open under the closed profile, so the page stays hidden.
        if (name == DialogName::PLAYER_PROFILE && popups && popups->GetActiveDialog(DialogName::STORE)) return;
    }
    if (webViewLocked || !_webView || currentAddress_.empty()) return;
    // With several dialogs open, only the closing of the last one brings the page back.
    if (popups && popups->GetActiveDialogCount() != 0) return;
    SetView(true);
}

void WebviewHelper::OnIAMShowingEvent(const IEvent& event) {
    auto* iam = dynamic_cast<const IAMShowingEvent*>(&event);
    if (!iam) return;
    // The flag is copied into the routine, which runs on after the event is gone.
    iamRoutine_ = StartRoutine(WaitBeforeHandlingIAMShowingEvent(iam->isShowing));
}

// The view and the lock are checked after the wait, because either may change during that second.
// When the IAM is showing, the game ends and the lobby returns, unless the store is open; when it
// is not, the page is shown.
Platform::Routine WebviewHelper::WaitBeforeHandlingIAMShowingEvent(bool isShowing) {
    co_await Platform::Wait::Seconds(1.0);
    if (!_webView || webViewLocked) co_return;
    if (!isShowing) {
        SetView(true);
        co_return;
    }
    auto* popups = PopupManager::Instance();
    if (!(popups && popups->GetActiveDialog(DialogName::STORE))) ReturnToLobby();
}

void WebviewHelper::OnRightBarOpenEvent(const IEvent& event) {
    auto* bar = dynamic_cast<const RightBarOpenEvent*>(&event);
    if (!bar || !_webView || webViewLocked) return;
    // Page and backdrop move together: both are hidden while the bar is open and shown when it
    // closes.
    SetView(!bar->isOpen);
    if (auto* backdrop = blackScreenBackground.Get()) backdrop->SetActive(!bar->isOpen);
}

// The lock only stops later handlers from acting. Neither locking nor unlocking changes the page's
// visibility, so a popup that opened under the lock does not hide the page once it is lifted.
void WebviewHelper::OnLockWebview(const IEvent&) { webViewLocked = true; }
void WebviewHelper::OnUnlockWebview(const IEvent&) { webViewLocked = false; }

void WebviewHelper::OnClearWebviewCache(const IEvent&) {
    if (_webView) _webView->ClearCache();
}

} // namespace Morrowgate::KestroCasino
