/*
 * Runs the web game host in a small scene and keeps what comes out of it: the session stores game
 * names and page batches, the view host keeps the views it made, and one listener stores event
 * types in `posted`. Setup registers the session, wires the host's fields and adds the listeners
 * before the first frame; teardown undoes this in reverse. Tests start a game through an event and
 * then wait with Until, which pumps the view host, runs a frame and sleeps a little in each round.
 */
#pragma once
// The web game host in a lobby scene against the game-hub simulator, signed in as a guest, with
// a scripted web view host, a recording machine session and a log of the events it posts.
#include <map>
#include <string>
#include <vector>

#include "framework/events/EventDispatcher.h"
#include "games/LoadGameRequestEvent.h"
#include "games/MachineSession.h"
#include "games/WebviewHelper.h"
#include "lobby/LobbyFixture.h"
#include "platform/ui/Image.h"
#include "platform/webview/RecorderHost.h"

namespace GamesTests {

using Morrowgate::KestroCasino::MachineSession;
using Morrowgate::KestroCasino::WebviewHelper;
using Games = Ostrel::GameHub::CoreGameInfo::Games;
using Platform::WebView::RecorderHost;
using Platform::WebView::RecorderView;

class RecordingSession final : public MachineSession {
public:
    void SetActiveMachineData(const Games& gameInfo) override {
        recorded.push_back(gameInfo.Name.value_or(""));
        // A game without a provider clears the earlier one, so the provider answered is that of
        // the last recorded game.
        provider = gameInfo.Provider.value_or("");
    }
    void ProcessWebviewEvent(const std::map<std::string, std::string>& args) override {
        batches.push_back(args);
        // Runs once the batch is stored, so a callback that closes or replaces the page still
        // leaves the batch to be counted.
        if (onBatch) onBatch();
    }
    std::string GetActiveMachineProvider() const override { return provider; }

    std::vector<std::string> recorded;
    std::vector<std::map<std::string, std::string>> batches;
    std::string provider;
    std::function<void()> onBatch;
};

class WebGameFixture : public LobbyTests::LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // A fatal assertion leaves just the function it is in, so a failed base setup has to be
        // noticed here before the scene is built on it.
        if (HasFatalFailure()) return;
        StoredGuest();
        if (HasFatalFailure()) return;
        MachineSession::Register(&session);
        auto* scene = Platform::GameObject::Create("GameScene");
        container = Platform::GameObject::Create("WebviewContainer", scene)->AddComponent<Platform::UI::Image>();
        backdrop = Platform::GameObject::Create("BlackScreen", scene);
        spinner = Platform::GameObject::Create("LoadingCircle", scene);
        backdrop->SetActive(false);
        spinner->SetActive(false);
        helper = Platform::GameObject::Create("WebviewHelper", scene)->AddComponent<WebviewHelper>();
        helper->_webViewTemplate = &views;
        helper->_webviewContainer = container;
        helper->blackScreenBackground = backdrop;
        helper->loadingCircle = spinner;
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
        Frames(1);
    }

    void TearDown() override {
        // The listeners go first, so events posted while the host is destroyed do not reach
        // `posted`. The same callback object must be passed as in SetUp.
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        if (helper) helper->Object().Destroy();
        helper = nullptr;
        // Frames run between Destroy and clearing the session, so a host that is still going away
        // finds one registered.
        Frames(2);
        MachineSession::Register(nullptr);
        LobbyFixture::TearDown();
    }

    // Frames with the view host pumped, until the condition holds.
    template <class Pred>
    bool Until(Pred pred, int limit = 1500) {
        // The limit counts rounds, not time. With a sleep of 1 ms in each, 1500 rounds last at
        // least 1.5 s of real time, which the simulator's answers need.
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            views.Pump();
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The last round may have made the condition true, so it is tested once more; a limit of 0
        // still tests it once.
        return pred();
    }
    void Pumped(int frames) {
        for (int i = 0; i < frames; ++i) {
            views.Pump();
            Frames(1);
        }
    }

    static Games Game(const std::string& name, const std::string& provider, const std::string& url,
                      const std::string& data = "{}") {
        Games game;
        game.Name = name;
        game.Id = "id-" + name;
        game.machineID = "m-" + name;
        game.Provider = provider;
        game.Url = url;
        game.Data = data;
        game.Betlines = "1,5,10";
        game.BetLevels = std::vector<Ostrel::GameHub::CoreGameInfo::BetLevels>{{0, 100, 0}, {0, 500, 99}};
        return game;
    }
    void Launch(const Games& game) {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LoadGameRequestEvent(game, "main"));
    }
    // The address the current view was asked to load (its first load), or "".
    std::string Loaded() const {
        auto* view = views.LastView();
        // Gives the same empty text when there is no view and when the view has not been asked to
        // load yet.
        return view && !view->Loads().empty() ? view->Loads().front() : std::string();
    }
    bool WaitForPage() {
        // True as soon as a load is asked for, which is before the page has finished. With a
        // loaded view already there it returns at once.
        return Until([&] { return !Loaded().empty(); });
    }
    int Posted(const std::string& key) const { return static_cast<int>(std::count(posted.begin(), posted.end(), key)); }
    std::string HashExt() const { return app->AuthHashExt(); }
    std::string UserId() const { return *app->UserInfo()->ID; }

    RecorderHost views;
    RecordingSession session;
    WebviewHelper* helper = nullptr;
    Platform::UI::Image* container = nullptr;
    Platform::GameObject* backdrop = nullptr;
    Platform::GameObject* spinner = nullptr;
    std::vector<std::string> posted;

private:
    // Events of other types stay out of `posted`. Tests compare the whole list in order, so a key
    // added here changes what they must expect.
    static constexpr const char* kKeys[] = {"GAME_LOAD", "WEBVIEW_OPENED", "WEBVIEW_CLOSED", "WEBVIEW_BRINDEL_CLOSED",
                                            "RETURN_TO_LOBBY", "PLAY_QUEUED_POPUPS"};
    void Record(const Ostrel::Events::IEvent& event) { posted.push_back(event.GetEventType()); }
    Ostrel::Events::Callback recorder_{this, &WebGameFixture::Record};
};

} // namespace GamesTests
