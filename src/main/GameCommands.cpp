/*
 * Lets a script launch a game page, wait for it, play a round on it and leave it, and builds the
 * scene objects this needs. Game splits the command line and passes it to a function that acts at
 * once or returns a step whose condition is polled until the page, the session and the balance
 * display agree. Page scripts answer through callbacks, so results travel in shared state that the
 * condition reads on a later check. BuildGameHost has to run before a launch, since the commands
 * look the host up in the scene.
 */
#include "main/GameCommands.h"

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/BalanceManager.h"
#include "events/audio/SoundChangedEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantParse.h"
#include "framework/web/PageAddress.h"
#include "framework/web/UriQueryBuilder.h"
#include "games/LoadGameRequestEvent.h"
#include "games/MachineSession.h"
#include "lobby/catalogue/GameDataManager.h"
#include "games/WebviewHelper.h"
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

// Looked up anew at each use, and null when there is no engine or no host in the scene, so callers
// check it every time.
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
    // Events are heard only from the first Shared() call on, which is why BuildGameHost makes that
    // call before any page can be launched.
    ReadyWatch() {
        Ostrel::Events::EventDispatcher::AddListener("GAME_LOAD", {this, &ReadyWatch::Reset});
        Ostrel::Events::EventDispatcher::AddListener("WEBVIEW_BRINDEL_CLOSED", {this, &ReadyWatch::Reset});
        Ostrel::Events::EventDispatcher::AddListener("GAME_LOADED", {this, &ReadyWatch::Loaded});
    }
    // Runs both when a new load starts and when a page closes, so a ready message from an earlier
    // page can't be taken for the next one's.
    void Reset(const Ostrel::Events::IEvent&) { ready_ = false; }
    void Loaded(const Ostrel::Events::IEvent&) { ready_ = true; }
    bool ready_ = false;
};

// The keys of the address's query, in order; the values may carry the session.
std::string QueryKeys(const std::string& address) {
    Ostrel::Web::UriQueryBuilder query{std::string_view(address)};
    std::string keys;
    // Only pair.first is copied, so an address ending in ?a=1&b=2 gives "a, b" and neither value
    // reaches the output.
    for (const auto& pair : *query.QueryItems()) keys += (keys.empty() ? "" : ", ") + pair.first;
    return keys.empty() ? "none" : keys;
}

// Waits for the page of the launch under way (a lobby tap's, say) to report ready, then asks
// the page whether the bridge is in place.
Step Await(const std::string& rest, const Output& output) {
    double seconds = 60;
    if (!rest.empty()) {
        // A limit that can't be used ends the command here with an empty step, so nothing is
        // waited for.
        const auto given = ScriptTimeLimit(rest, "game", output);
        if (!given) return {};
        seconds = *given;
    }
    // Called for its side effect: the listeners must exist before the condition below starts to
    // rely on them.
    ReadyWatch::Shared();
    // The inner optional stays empty until the page has answered, which tells "no answer yet" from
    // an answer that failed.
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
            // No page yet is normal while a launch is pending. Without a pending launch none will
            // come, so the wait ends at once instead of running into the timeout.
            if (h->LaunchPending()) return false;
            output("  game: the launch made no page");
            return true;
        }
        if (!ReadyWatch::Shared().Ready()) return false;
        // The condition is polled many times, and this flag makes sure the question goes to the
        // page once.
        if (!*asked) {
            *asked = true;
            // The double negation turns a missing object or member into false, so the answer is a
            // plain boolean that can be compared with true below.
            h->_webView->Evaluate("!!(window.kestroBridgeState && window.kestroBridgeState.armed)",
                                  [answer](const Platform::WebView::EvaluateResult& r) { *answer = r; },
                                  Platform::WebView::ScriptWorld::App);
            return false;
        }
        if (!*answer) return false;
        // A failed evaluation, a missing value and false all count as not armed and print
        // "missing".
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

// Starts a game by id or name, then returns a step that watches the session and the host until the
// page is ready or the launch has come to nothing. The id lookup goes first, so a text that is
// both an id and a name is launched by id.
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
        // A refused launch by name has two causes, told apart by the host's queue: an empty queue
        // means the name is unknown, a filled one that it is waiting for the catalogue. Neither
        // gives a step, so the script goes on at once.
        output(host->gameQueue.empty() ? "  game: " + name + " is not in the catalogue"
                                       : "  game: " + name + " waits for the catalogue (catalogue load)");
        return {};
    }
    Step step;
    step.doneWhen = [output, name] {
        // Host and session are fetched again on each check instead of being captured, because the
        // scene can go away while the step waits. A vanished host ends the step without a message.
        auto* h = Host();
        if (!h) return true;
        auto* session = MachineManager::Instance();
        // Session and host must agree: a ready session without an active web view isn't accepted.
        if (session && session->PageReady() && h->IsWebviewActive()) {
            output("  game: " + session->GetActiveMachine() + " is ready at " + Ostrel::Web::PageAddress::ForLog(h->CurrentAddress()));
            return true;
        }
        // Neither a page nor a pending launch means the request led nowhere, so the step ends
        // before its 60 seconds are up.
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
    // The list comes back as one JSON string. A page without the array yields "[]", which is later
    // printed as having received nothing.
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
        // Parsing with exceptions off gives a discarded value for bad text. That isn't an array,
        // so it prints the same line as an empty list.
        auto list = nlohmann::json::parse(r.value->get<std::string>(), nullptr, false);
        if (!list.is_array() || list.empty()) output("  game: the page received nothing");
        else
            for (const auto& m : list) output("  game page received: " + (m.is_string() ? m.get<std::string>() : m.dump()));
        return true;
    };
    step.timeoutSeconds = 15;
    return step;
}

// The last BLOCK_INTERACTION the program heard (whether input below the game is locked), and how
// many game pages have closed.
struct InteractionWatch {
    bool blocked = false;
    int pagesClosed = 0;
    void On(const Ostrel::Events::IEvent& event) {
        // An event of another type leaves the flag as it was.
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction*>(&event)) blocked = e->blocked;
    }
    void OnClosed(const Ostrel::Events::IEvent&) { ++pagesClosed; }
    // Both callbacks hold this object's address, so the object must not be copied or moved. The
    // single static instance in Interaction() keeps that address fixed.
    Ostrel::Events::Callback callback{this, &InteractionWatch::On};
    Ostrel::Events::Callback closed{this, &InteractionWatch::OnClosed};
};
InteractionWatch& Interaction() {
    static InteractionWatch watch;
    return watch;
}

// Empty when there is no application or no user info. An empty result never equals a number, so
// the comparisons in Round keep waiting.
std::optional<int64_t> ServerCoins() {
    auto* app = Morrowgate::KestroCasino::App::Instance();
    return app && app->UserInfo() ? std::optional<int64_t>(app->UserInfo()->Coins) : std::nullopt;
}
std::string Display() {
    auto* balance = Morrowgate::KestroCasino::BalanceManager::Instance();
    if (!balance) return "no balance display";
    return "the display shows " + std::to_string(balance->DisplayedBalance()) +
           (balance->AreUpdatesBlocked() ? " (blocked)" : " (free)");
}
std::string Blocks() {
    auto* balance = Morrowgate::KestroCasino::BalanceManager::Instance();
    return std::string("display blocked: ") + (balance && balance->AreUpdatesBlocked() ? "yes" : "no") +
           ", input locked: " + (Interaction().blocked ? "yes" : "no");
}

// What the fixture page says of its round (window.fixtureRound), asked again every few frames.
struct RoundWatch {
    // Holds the last object the page reported. It stays empty until the first usable answer and is
    // then replaced as a whole.
    std::optional<nlohmann::json> round;
    bool asking = false;
    // The pointer leads into round and is good only until the next answer replaces it, so use it
    // at once and don't store it.
    const nlohmann::json* Member(const char* key) const {
        if (!round) return nullptr;
        auto it = round->find(key);
        return it == round->end() ? nullptr : &*it;
    }
    std::string Phase() const {
        const auto* phase = Member("phase");
        return phase && phase->is_string() ? phase->get<std::string>() : "";
    }
    int64_t Coins() const {
        const auto* coins = Member("coins");
        // -1 stands for a missing or non-integer count, as Phase gives an empty string for a
        // missing phase.
        return coins && coins->is_number_integer() ? coins->get<int64_t>() : -1;
    }
};
void Ask(const std::shared_ptr<RoundWatch>& watch) {
    auto* host = Host();
    // One question is in flight at a time. Without this check a slow page would collect a queue of
    // them, and answers would lag behind its state.
    if (watch->asking || !host || !host->_webView) return;
    watch->asking = true;
    // The callback keeps the watch alive through its own shared_ptr, so an answer that comes after
    // the step has ended still has a place to be written.
    host->_webView->Evaluate("JSON.stringify(window.fixtureRound || null)", [watch](const Platform::WebView::EvaluateResult& r) {
        watch->asking = false;
        if (r.ok && r.value && r.value->is_string()) {
            auto parsed = nlohmann::json::parse(r.value->get<std::string>(), nullptr, false);
            // A page without a round answers null, which isn't an object, so the last good report
            // is kept.
            if (parsed.is_object()) watch->round = parsed;
        }
    });
}

bool DisplayBlocked() {
    auto* balance = Morrowgate::KestroCasino::BalanceManager::Instance();
    // Without a balance manager this is false, so Round's first stage keeps waiting instead of
    // passing.
    return balance && balance->AreUpdatesBlocked();
}

void EvaluateInPage(const std::string& script) {
    if (auto* host = Host(); host && host->_webView) host->_webView->Evaluate(script, [](const Platform::WebView::EvaluateResult&) {});
}

// The fixture page plays one round with the server, each step once the app has heard the last:
// its start messages hold the display, the bet and the win are settled with the server and reach
// the app on the socket while the display stays held, and its end messages let the display show
// the server's coins once. A bet the coins cannot pay takes the page's out-of-coins road instead.
Step Round(const std::string& args, const Output& output) {
    auto* host = Host();
    auto* session = MachineManager::Instance();
    if (!host || !host->_webView || !session) {
        output("  game: no game page is open");
        return {};
    }
    // These stand only when no argument is given. "200" means bet 200 and win 0, and "200 75"
    // means bet 200 and win 75.
    int64_t bet = 100, win = 50;
    if (!args.empty()) {
        auto space = args.find(' ');
        auto b = Ostrel::Text::InvariantParse::Integer<int64_t>(args.substr(0, space));
        auto w = space == std::string::npos ? std::optional<int64_t>(0)
                                            : Ostrel::Text::InvariantParse::Integer<int64_t>(args.substr(space + 1));
        // Checked before anything is sent, so a bad number or a negative amount never reaches the
        // page.
        if (!b || !w || *b < 0 || *w < 0) {
            output("  usage: game round [BET [WIN]]");
            return {};
        }
        bet = *b;
        win = *w;
    }
    const std::string machine = session->GetActiveMachine();
    const auto before = ServerCoins();
    output("  game: " + machine + " bets " + std::to_string(bet) + " to win " + std::to_string(win) + "; the profile holds " +
           (before ? std::to_string(*before) : std::string("?")) + " coins, " + Display());
    // The trailing ", true" makes the script's value a plain true, whatever the page's function
    // returns.
    EvaluateInPage("window.fixtureStartRound(" + std::to_string(bet) + ", " + std::to_string(win) + "), true");
    // The order matters: the test for a closed page compares stages with <, so Relaunching has to
    // stay the last one.
    enum class Stage { Starting, Settling, Hearing, Ending, Settled, Relaunching };
    struct State {
        Stage stage = Stage::Starting;
        std::shared_ptr<RoundWatch> watch = std::make_shared<RoundWatch>();
        int pagesClosed = 0;
        size_t batches = 0;
        int frames = 0;
    };
    auto state = std::make_shared<State>();
    // Starting values for later comparison. Only a change from them counts, so pages closed before
    // this round don't look like the out-of-coins road.
    state->pagesClosed = Interaction().pagesClosed;
    state->batches = session->BatchCount();
    Step step;
    step.doneWhen = [state, output, machine] {
        auto* s = MachineManager::Instance();
        auto* h = Host();
        // The round can't go on once the session or the host is gone, so the step ends without a
        // message.
        if (!s || !h) return true;
        // Asks on every fifth check. The phase read below is therefore the last one reported and
        // can trail the page by several checks.
        if (++state->frames % 5 == 0) Ask(state->watch);
        const auto phase = state->watch->Phase();
        if (phase == "failed") {
            const auto* error = state->watch->Member("error");
            output("  game: the page's round failed: " + (error && error->is_string() ? error->get<std::string>() : std::string("?")));
            return true;
        }
        // The out-of-coins road closes the page.
        if (state->stage < Stage::Relaunching && Interaction().pagesClosed != state->pagesClosed) {
            output("  game: the page had too few coins for the bet and said so; the session closed it");
            // The switch below already sees the new stage in this same check. The stage test above
            // keeps the message from being printed again on later checks.
            state->stage = Stage::Relaunching;
        }
        switch (state->stage) {
        case Stage::Starting:
            // The round's start has reached the session and holds the display.
            if (phase != "started" || s->BatchCount() == state->batches || !DisplayBlocked()) return false;
            output("  game: the round started, " + Display());
            EvaluateInPage("window.fixtureSettleRound(), true");
            state->stage = Stage::Settling;
            return false;
        case Stage::Settling:
            if (phase == "settled") state->stage = Stage::Hearing;
            return false;
        case Stage::Hearing:
            // The socket's balance messages come in while the display is held.
            if (ServerCoins() != state->watch->Coins()) return false;
            output("  game: the bet and the win are settled: the server's " + std::to_string(state->watch->Coins()) +
                   " coins came on the socket, " + Display());
            // Taken before the end script is sent, so the Settled stage waits for a batch that
            // came after this point and isn't satisfied by one from the bet or the win.
            state->batches = s->BatchCount();
            EvaluateInPage("window.fixtureEndRound(), true");
            state->stage = Stage::Ending;
            return false;
        case Stage::Ending:
            if (phase == "ended") state->stage = Stage::Settled;
            return false;
        case Stage::Settled: {
            // The end's messages reach the session in their batch; a delayed settlement (Leap)
            // releases the display a little later.
            auto* balance = Morrowgate::KestroCasino::BalanceManager::Instance();
            // The display must have arrived, not merely be moving. With 950 server coins and 20
            // hidden it has to show 930, and the count-up must have stopped.
            if (s->BatchCount() == state->batches || !balance || !ServerCoins() ||
                balance->DisplayedBalance() != *ServerCoins() - balance->HiddenBalance() || balance->IsCountingUp())
                return false;
            output("  game: round over on " + machine + " (round " + s->GetRoundId() + "); " + Display() + ": the server's coins" +
                   (balance->HiddenBalance() ? " less the " + std::to_string(balance->HiddenBalance()) + " rewards not shown yet" : ""));
            return true;
        }
        case Stage::Relaunching:
            // A pending relaunch is ruled out first, so the state of the page that is going away
            // can't be taken for the new one's.
            if (s->RelaunchPending() || !s->PageReady() || !h->IsWebviewActive()) return false;
            output("  game: out of coins: the store was asked for, and " + s->GetActiveMachine() +
                   " opened again and is ready; " + Blocks());
            return true;
        }
        return true;
    };
    step.timeoutSeconds = 60;
    step.onTimeout = "(the game page's round did not end)";
    return step;
}

Step Game(const std::string& args, const Output& output) {
    auto space = args.find(' ');
    // Only the first space splits, so "launch Lucky Star" keeps "Lucky Star" whole as the name.
    // Without a space find gives npos, and substr then takes the entire text as the verb.
    std::string verb = args.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : args.substr(space + 1);
    if (verb == "launch" && !rest.empty()) return Launch(rest, output);
    if (verb == "await") return Await(rest, output);
    // Verbs that take no argument insist on an empty rest, so extra words fall through to the
    // usage line instead of being ignored.
    if (verb == "batches" && rest.empty()) {
        auto* session = MachineManager::Instance();
        auto batches = session ? session->TakeBatches() : std::vector<std::string>{};
        if (batches.empty()) output("  game: no batches");
        for (const auto& b : batches) output("  game batch: " + b);
        return {};
    }
    if (verb == "received" && rest.empty()) return Received(output);
    if (verb == "round") return Round(rest, output);
    if ((verb == "mute" || verb == "unmute") && rest.empty()) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::SoundChangedEvent(verb == "mute"));
        // Adding "d" to the verb gives "muted" or "unmuted".
        output("  game: sound " + verb + "d");
        return {};
    }
    if (verb == "back" && rest.empty()) {
        auto* host = Host();
        // The host decides whether leaving is possible. A refusal changes nothing and is only
        // reported.
        if (!host || !host->IsReturnToLobbyPossible()) {
            output("  game: no game page to leave");
            return {};
        }
        host->ReturnToLobby();
        output("  game: back in the lobby; " + Blocks());
        return {};
    }
    output("  usage: game launch NAME | game await [SECONDS] | game batches | game round [BET [WIN]] | game received | game mute | game unmute | game back");
    return {};
}

constexpr float kTopBarHeight = 120;

} // namespace

// Builds the objects under one scene root and hands them to the WebviewHelper last, when the
// container, backdrop and spinner it points to exist. The lobby can be built again, so the
// process-wide parts are guarded: the session is created only if none exists, and the listeners
// are added once.
void BuildGameHost() {
    ReadyWatch::Shared();
    auto* scene = Platform::GameObject::Create("WebGames");
    if (!MachineManager::Instance()) Platform::GameObject::Create("MachineManager", scene)->AddComponent<MachineSessionDriver>();
    scene->Transform().Stretch();
    // A second registration could count one closed page twice.
    static bool watching = false;
    if (!watching) {
        watching = true;
        Ostrel::Events::EventDispatcher::AddListener("BLOCK_INTERACTION", Interaction().callback);
        Ostrel::Events::EventDispatcher::AddListener("WEBVIEW_BRINDEL_CLOSED", Interaction().closed);
    }
    auto* container = Platform::GameObject::Create("WebviewContainer", scene)->AddComponent<Platform::UI::Image>();
    // The page fills the screen below the top bar, whose corner button leads back.
    auto& frame = container->Object().Transform();
    frame.Stretch();
    // The frame loses the bar's height and moves down by half of it. On a 1080-high screen it is
    // 960 high with its centre 60 lower, which leaves 120 free at the top and none at the bottom.
    frame.sizeDelta = {0, -kTopBarHeight};
    frame.anchoredPosition = {0, -kTopBarHeight / 2};
    container->Object().SetActive(false);
    auto* backdrop = Platform::GameObject::Create("BlackScreenBackground", scene);
    backdrop->SetActive(false);
    auto* spinner = Platform::GameObject::Create("LoadingCircle", scene);
    spinner->SetActive(false);
    auto* host = Platform::GameObject::Create("WebviewHelper", scene)->AddComponent<WebviewHelper>();
    // The same shared browser host that the frame loop pumps. Its messages arrive during that
    // pump, on the main thread.
    host->_webViewTemplate = &Platform::WebView::ChromiumHost::Shared();
    host->_webviewContainer = container;
    host->blackScreenBackground = backdrop;
    host->loadingCircle = spinner;
}

// This table describes the verbs but doesn't route them. A new verb needs a branch in Game and a
// place in its usage line as well.
void RegisterGameScriptCommands() {
    ScriptDriver::RegisterExtension(
        "game",
        {"Web games",
         {{"launch NAME|ID", "launches the catalogue game (by id as a lobby tap does, or by name) and waits for its page's ready message"},
          {"await [SECONDS]", "waits for the page of the launch under way (a lobby tap's) to report ready (60 s); prints its address, query keys and whether the bridge is in place"},
          {"batches", "prints the message batches the game page sent since the last time"},
          {"round [BET [WIN]]", "the fixture game page plays one round (bet 100 and win 50 when neither is given; a bet alone wins 0) with the server: prints the server's coins and the held display during the round and the display at its end, or the out-of-coins road when the coins cannot pay the bet"},
          {"received", "prints what the app sent the game page, as the page recorded it"},
          {"mute|unmute", "changes the sound setting; the page hears its volume"},
          {"back", "returns to the lobby; the game page is destroyed"}}},
        Game);
}

} // namespace Kestro
