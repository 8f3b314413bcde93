#include "main/GameCommands.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "events/audio/SoundChangedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantParse.h"
#include "framework/web/PageAddress.h"
#include "framework/web/UriQueryBuilder.h"
#include "games/LoadGameRequestEvent.h"
#include "games/MachineSession.h"
#include "lobby/catalogue/GameDataManager.h"
#include "games/WebviewHelper.h"
#include "main/GameSessionStandIn.h"
#include "games/session/MachineSessionDriver.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/webview/ChromiumHost.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::WebviewHelper;
using Step = ScriptDriver::Step;
using Output = ScriptDriver::Output;

WebviewHelper* Host() { return Platform::Engine::Current() ? Platform::Engine::Current()->FindFirst<WebviewHelper>() : nullptr; }

// Whether the page made last has sent its ready message, as the machine session reports it.
class ReadyWatch {
public:
    // Made once and kept for the life of the program.
    static ReadyWatch& Shared() {
        static auto* watch = new ReadyWatch();
        return *watch;
    }
    bool Ready() const { return ready_; }

private:
    ReadyWatch() {
        Ostrel::Events::EventDispatcher::AddListener("GAME_LOAD", {this, &ReadyWatch::Reset});
        Ostrel::Events::EventDispatcher::AddListener("WEBVIEW_BRINDEL_CLOSED", {this, &ReadyWatch::Reset});
        Ostrel::Events::EventDispatcher::AddListener("GAME_LOADED", {this, &ReadyWatch::Loaded});
    }
    void Reset(const Ostrel::Events::IEvent&) { ready_ = false; }
    void Loaded(const Ostrel::Events::IEvent&) { ready_ = true; }
    bool ready_ = false;
};

// The keys of the address's query, in order; the values may carry the session.
std::string QueryKeys(const std::string& address) {
    Ostrel::Web::UriQueryBuilder query{std::string_view(address)};
    std::string keys;
    for (const auto& pair : *query.QueryItems()) keys += (keys.empty() ? "" : ", ") + pair.first;
    return keys.empty() ? "none" : keys;
}

// Waits for the page of the launch under way (a lobby tap's, say) to report ready, then asks
// the page whether the bridge is in place.
Step Await(const std::string& rest, const Output& output) {
    double seconds = 60;
    if (!rest.empty()) {
        auto parsed = Ostrel::Text::InvariantParse::Double(rest, Ostrel::Text::InvariantParse::FloatStyle::Exact);
        if (!parsed || !(*parsed > 0)) {
            output("  game: not a time limit: " + rest);
            return {};
        }
        seconds = *parsed;
    }
    ReadyWatch::Shared();
    auto answer = std::make_shared<std::optional<Platform::WebView::EvaluateResult>>();
    auto asked = std::make_shared<bool>(false);
    Step step;
    step.doneWhen = [output, answer, asked] {
        auto* h = Host();
        if (!h) {
            output("  game: no game host (the lobby scene is not loaded)");
            return true;
        }
        if (!h->IsWebviewActive()) {
            if (h->LaunchPending()) return false;
            output("  game: the launch made no page");
            return true;
        }
        if (!ReadyWatch::Shared().Ready()) return false;
        if (!*asked) {
            *asked = true;
            h->_webView->Evaluate("!!(window.kestroBridgeState && window.kestroBridgeState.armed)",
                                  [answer](const Platform::WebView::EvaluateResult& r) { *answer = r; },
                                  Platform::WebView::ScriptWorld::App);
            return false;
        }
        if (!*answer) return false;
        const bool armed = (*answer)->ok && (*answer)->value && *(*answer)->value == true;
        auto* session = MachineManager::Instance();
        output("  game: " + (session ? session->GetActiveMachine() : std::string("the game")) + " is ready at " +
               Ostrel::Web::PageAddress::ForLog(h->CurrentAddress()) + " (query keys: " + QueryKeys(h->CurrentAddress()) +
               "); the bridge is " + (armed ? "in place" : "missing"));
        return true;
    };
    step.timeoutSeconds = seconds;
    step.onTimeout = "(the game page did not report ready in time)";
    return step;
}

Step Launch(const std::string& name, const Output& output) {
    auto* host = Host();
    if (!host) {
        output("  game: no game host (the lobby scene is not loaded)");
        return {};
    }
    // An id launches as a lobby tap does; a name as a launch by name.
    auto* catalogue = GameDataManager::Instance();
    auto byId = catalogue ? catalogue->GetGameInfoById(name) : std::nullopt;
    if (byId) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LoadGameRequestEvent(*byId, "main"));
    } else if (!host->LaunchGameFromName(name)) {
        output(host->gameQueue.empty() ? "  game: " + name + " is not in the catalogue"
                                       : "  game: " + name + " waits for the catalogue (catalogue load)");
        return {};
    }
    Step step;
    step.doneWhen = [output, name] {
        auto* h = Host();
        if (!h) return true;
        if (GameSessionStandIn::Shared().Ready() && h->IsWebviewActive()) {
            output("  game: " + GameSessionStandIn::Shared().Machine() + " is ready at " + Ostrel::Web::PageAddress::ForLog(h->CurrentAddress()));
            return true;
        }
        if (!h->IsWebviewActive() && !h->LaunchPending()) {
            output("  game: " + name + " made no page");
            return true;
        }
        return false;
    };
    step.timeoutSeconds = 60;
    step.onTimeout = "(the game page did not report ready in time)";
    return step;
}

Step Received(const Output& output) {
    auto* host = Host();
    if (!host || !host->_webView) {
        output("  game: no game page is open");
        return {};
    }
    auto answer = std::make_shared<std::optional<Platform::WebView::EvaluateResult>>();
    host->_webView->Evaluate("JSON.stringify(window.fixtureReceived || [])",
                             [answer](const Platform::WebView::EvaluateResult& r) { *answer = r; });
    Step step;
    step.doneWhen = [answer, output] {
        if (!*answer) return false;
        const auto& r = **answer;
        if (!r.ok || !r.value->is_string()) {
            output("  game: the page did not say what it received");
            return true;
        }
        auto list = nlohmann::json::parse(r.value->get<std::string>(), nullptr, false);
        if (!list.is_array() || list.empty()) output("  game: the page received nothing");
        else
            for (const auto& m : list) output("  game page received: " + (m.is_string() ? m.get<std::string>() : m.dump()));
        return true;
    };
    step.timeoutSeconds = 15;
    return step;
}

// The fixture page plays one round of its dialect; the step ends when its batch has been read.
Step Round(const Output& output) {
    auto* host = Host();
    auto* session = MachineManager::Instance();
    if (!host || !host->_webView || !session) {
        output("  game: no game page is open");
        return {};
    }
    const int32_t before = session->roundId;
    host->_webView->Evaluate("window.fixturePlayRound && window.fixturePlayRound(), true", [](const Platform::WebView::EvaluateResult&) {});
    Step step;
    step.doneWhen = [before, output] {
        auto* s = MachineManager::Instance();
        if (!s) return true;
        if (s->roundId == before) return false;
        output("  game: round played on " + s->GetActiveMachine() + ", round " + s->GetRoundId() +
               ", balance held by the session: " + (s->BalanceBlockedBySession() ? "yes" : "no") +
               ", input locked: " + (s->InputBlockedBySession() ? "yes" : "no"));
        return true;
    };
    step.timeoutSeconds = 15;
    step.onTimeout = "(the game page sent no round)";
    return step;
}

Step Game(const std::string& args, const Output& output) {
    auto space = args.find(' ');
    std::string verb = args.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : args.substr(space + 1);
    if (verb == "launch" && !rest.empty()) return Launch(rest, output);
    if (verb == "await") return Await(rest, output);
    if (verb == "batches" && rest.empty()) {
        auto batches = GameSessionStandIn::Shared().TakeBatches();
        if (batches.empty()) output("  game: no batches");
        for (const auto& b : batches) output("  game batch: " + b);
        return {};
    }
    if (verb == "received" && rest.empty()) return Received(output);
    if (verb == "round" && rest.empty()) return Round(output);
    if ((verb == "mute" || verb == "unmute") && rest.empty()) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(verb == "mute"));
        output("  game: sound " + verb + "d");
        return {};
    }
    if (verb == "back" && rest.empty()) {
        auto* host = Host();
        if (!host || !host->IsReturnToLobbyPossible()) {
            output("  game: no game page to leave");
            return {};
        }
        host->ReturnToLobby();
        output("  game: back in the lobby");
        return {};
    }
    output("  usage: game launch NAME | game await [SECONDS] | game batches | game round | game received | game mute | game unmute | game back");
    return {};
}

constexpr float kTopBarHeight = 120;

} // namespace

void BuildGameHost() {
    ReadyWatch::Shared();
    auto* scene = Platform::GameObject::Create("WebGames");
    if (!MachineManager::Instance()) Platform::GameObject::Create("MachineManager", scene)->AddComponent<MachineSessionDriver>();
    Morrowgate::KestroCasino::MachineSession::Register(&GameSessionStandIn::Shared());
    scene->Transform().Stretch();
    auto* container = Platform::GameObject::Create("WebviewContainer", scene)->AddComponent<Platform::UI::Image>();
    // The page fills the screen below the top bar, whose corner button leads back.
    auto& frame = container->Object().Transform();
    frame.Stretch();
    frame.sizeDelta = {0, -kTopBarHeight};
    frame.anchoredPosition = {0, -kTopBarHeight / 2};
    container->Object().SetActive(false);
    auto* backdrop = Platform::GameObject::Create("BlackScreenBackground", scene);
    backdrop->SetActive(false);
    auto* spinner = Platform::GameObject::Create("LoadingCircle", scene);
    spinner->SetActive(false);
    auto* host = Platform::GameObject::Create("WebviewHelper", scene)->AddComponent<WebviewHelper>();
    host->_webViewTemplate = &Platform::WebView::ChromiumHost::Shared();
    host->_webviewContainer = container;
    host->blackScreenBackground = backdrop;
    host->loadingCircle = spinner;
}

void RegisterGameScriptCommands() {
    ScriptDriver::RegisterExtension(
        "game",
        {"Web games",
         {{"launch NAME|ID", "launches the catalogue game (by id as a lobby tap does, or by name) and waits for its page's ready message"},
          {"await [SECONDS]", "waits for the page of the launch under way (a lobby tap's) to report ready (60 s); prints its address, query keys and whether the bridge is in place"},
          {"batches", "prints the message batches the game page sent since the last time"},
          {"round", "the fixture game page plays one round; prints the round and whether the balance display is held"},
          {"received", "prints what the app sent the game page, as the page recorded it"},
          {"mute|unmute", "changes the sound setting; the page hears its volume"},
          {"back", "returns to the lobby; the game page is destroyed"}}},
        Game);
}

} // namespace Kestro
