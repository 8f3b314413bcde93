// The page side of the web game host: the bridge script, the page's batches and the app's own
// messages to the game content.
#include "games/WebviewHelper.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/app/BalanceIncreaseEvent.h"
#include "events/audio/SoundChangedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "games/MachineSession.h"
#include "games/PageBatch.h"
#include "ui/dialogs/PopupManager.h"

#include <nlohmann/json.hpp>

namespace Morrowgate::KestroCasino {

using Ostrel::Events::IEvent;
using Ostrel::Logging::OstrelLogger;

// Builds the bridge script for one launch and resets the state that the page's batches are checked
// against. Call it once for each launch, after pageOrigin_ and playNGoHost are set: a further call
// replaces the nonce, and the batches of a page that is already running are decoded against the
// new one. The returned script is the armed one, while the unarmed twin stays in documentStartJS_.
std::string WebviewHelper::GetEventHandlingJS(const std::vector<BetLevels>& betLevels, const std::string& betlines,
                                              bool forceAllBetLevels, const std::string& provider) {
    auto lines = BridgeScript::ParseBetlines(betlines);
    // Bad bet lines do not stop the launch. The emplace below leaves an empty list, which also
    // keeps the later dereference of lines valid.
    if (!lines) {
        OstrelLogger::Warning("WebviewHelper - the game's bet lines are not a list of numbers; none are sent: " +
                              Ostrel::Web::PageAddress::LogForm(betlines));
        lines.emplace();
    }
    auto* app = App::Instance();
    const int32_t level = app && app->UserInfo() ? app->UserInfo()->XpLevel : 0;
    auto coins = BridgeScript::UnlockedStakes(betLevels, level, forceAllBetLevels);

    auto* root = Ostrel::Core::OstrelManager::Instance();
    // Built on first use and kept for the host's lifetime. Without a manager the environment
    // counts as not production.
    if (!trusted_) trusted_ = TrustedOrigins::ForEnvironment(root && root->Config().IsProductionEnvironment);
    // The nonce and the counter change together. If lastSeq_ stayed at 7 from the previous game,
    // the new page's batches 1 to 7 would be acknowledged but never handled.
    nonce_ = NewNonce();
    lastSeq_ = 0;
    BridgeScript::Options options = bridgeTiming;
    options.playNGoHost = playNGoHost;
    options.gameOrigin = pageOrigin_;
    options.nonce = nonce_;
    options.trustedHosts = trusted_->Hosts();
    options.allowHttp = trusted_->AllowsHttp();
    // Both scripts must come from the same options, so that they carry the same nonce and trusted
    // hosts.
    documentStartJS_ = BridgeScript::Build(options, *lines, coins, provider, false);
    return BridgeScript::Build(options, *lines, coins, provider, true);
}

// Hands the script to the loaded page and only then reveals it, with the spinner gone. The view
// may have been destroyed before the callback arrives, hence the first check.
void WebviewHelper::OnPageFinishedFromWebview(const std::string& js) {
    if (!_webView) return;
    _webView->Evaluate(js, [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
    StopSpinner();
    _webView->SetAlpha(1);
    pageFinished_ = true;
    // The provider comes from the machine session, so the machine must be recorded before the page
    // finishes for this to apply.
    if (auto* session = MachineSession::Instance(); session && session->GetActiveMachineProvider() == "Everi")
        SetWebviewBGColor();
}

void WebviewHelper::OnMessageReceivedFromWebview(const std::string& message) {
    if (!_webView) return;
    // The nonce ties a message to the current launch. Anything that does not decode against it is
    // dropped without an acknowledgement.
    auto batch = PageBatch::Decode(message, nonce_);
    if (!batch) {
        OstrelLogger::Warning("WebviewHelper - a page message that is not this launch's batch was dropped");
        return;
    }
    // A batch sent again after a lost acknowledgement is acknowledged, not handled twice.
    const uint64_t generation = generation_;
    // With lastSeq_ at 4, a second batch 4 skips the handling and goes straight to the
    // acknowledgement. The counter is raised before the session runs, so it already holds if
    // handling leads back here.
    if (batch->seq > lastSeq_) {
        lastSeq_ = batch->seq;
        if (auto* session = MachineSession::Instance()) session->ProcessWebviewEvent({{"data", batch->data}});
    }
    // The batch may have closed this page, or replaced it with another game's.
    if (_webView && generation_ == generation)
        _webView->Evaluate(BridgeScript::AcknowledgeScript(batch->seq),
                           [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
}

void WebviewHelper::JavaResponse(const Platform::WebView::EvaluateResult& payload) {
    // The result code is read and ignored; a page's odd answer changes nothing.
    if (!payload.ok || !payload.value) return;
    if (payload.value->is_number_integer()) (void)payload.value->get<int64_t>();
}

void WebviewHelper::SetWebviewBGColor() {
    if (_webView) _webView->Evaluate(BridgeScript::BackgroundColorScript(), nullptr, Platform::WebView::ScriptWorld::App);
}

void WebviewHelper::OnSoundChanged(const IEvent& event) {
    if (auto* sound = dynamic_cast<const SoundChangedEvent*>(&event)) ExecuteSoundJavascript(sound->isMute);
}

// PlayNGo pages take sound changes as named requests, and other providers get the volume script.
// With no machine session the volume script is used. The page's origin goes into either script.
void WebviewHelper::ExecuteSoundJavascript(bool isMute) {
    if (!_webView) return;
    auto* session = MachineSession::Instance();
    const bool playNGo = session && session->GetActiveMachineProvider() == "PlayNGo";
    std::string script = playNGo ? BridgeScript::PlayNGoRequestScript(isMute ? "soundOff" : "soundOn", pageOrigin_)
                                 : BridgeScript::VolumeScript(isMute, pageOrigin_);
    _webView->Evaluate(script, [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
}

void WebviewHelper::OnBalanceIncreased(const IEvent& event) {
    if (auto* balance = dynamic_cast<const BalanceIncreaseEvent*>(&event))
        ExecuteBalanceIncreasedJavascript(balance->newBalance);
}

void WebviewHelper::ExecuteBalanceIncreasedJavascript(int64_t newBalance) {
    if (!_webView) return;
    _webView->Evaluate(BridgeScript::BalanceIncreasedScript(newBalance, pageOrigin_),
                       [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
}

// Only a PlayNGo page is told to stop its automatic play when the player levels up; for other
// providers the event does nothing here.
void WebviewHelper::OnLevelUp(const IEvent&) {
    auto* session = MachineSession::Instance();
    if (!_webView || !session || session->GetActiveMachineProvider() != "PlayNGo") return;
    _webView->Evaluate(BridgeScript::PlayNGoRequestScript("stopAutoplay", pageOrigin_),
                       [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
}

void WebviewHelper::OnUserProfileUpdated(const IEvent&) {
    auto* session = MachineSession::Instance();
    auto* popups = PopupManager::Instance();
    if (!_webView || !session || session->GetActiveMachineProvider() != "PlayNGo") return;
    // The balance request is sent only while the store dialog is active, so other profile updates
    // do not reach the page.
    if (!popups || !popups->GetActiveDialog(DialogName::STORE)) return;
    _webView->Evaluate(BridgeScript::PlayNGoRequestScript("refreshBalance", pageOrigin_),
                       [this](const Platform::WebView::EvaluateResult& r) { JavaResponse(r); }, Platform::WebView::ScriptWorld::App);
}

void WebviewHelper::OnErrorDialogLobbyButtonClicked(const IEvent&) {
    // Recorded before the return to the lobby, which goes ahead with or without analytics.
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchUIActionEvent("lobby_button", "click", "-");
    ReturnToLobby();
}

} // namespace Morrowgate::KestroCasino
