/*
 * Drives a MachineManager through its hands and the event dispatcher, with no real page, store or
 * dialog. SetUp subscribes the listeners, fills the hands with lambdas over the fixture's fields,
 * and builds the session last. A test then usually calls Launch, feeds page messages through
 * Batch, moves time with the session's Tick and ends with ClosePage, reading the outcome from log,
 * reports and the other fields. Hands and listeners write to the same log, so its order spans
 * both.
 */
#pragma once
// A machine session with recording hands, and a log of every event it posts. The balance and
// input invariant (the session leaves nothing blocked once its page is gone) is checked by
// `ExpectReleased`.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "events/app/ToggleBalanceBlock.h"
#include "events/games/WebviewClosedBrindelEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "events/ui/PlayQueuedPopups.h"
#include "framework/events/EventDispatcher.h"
#include "games/session/MachineManager.h"

class MachineFixture : public ::testing::Test {
protected:
    using Ev = Ostrel::Events::EventDispatcher;
    std::vector<std::string> log;  // posted events and hand calls, in order
    std::vector<std::vector<std::string>> reports;
    std::map<std::string, std::string> userData;
    std::vector<std::string> openDialogs;
    std::vector<std::string> launched;
    bool storeExists = true;
    double settleDelay = 2.0;
    std::vector<int32_t> spinReports;
    std::function<void()> errorClose;
    std::string errorTitle;
    // Both flags start false and follow the latest event, so ExpectReleased says something only
    // after a step that blocked.
    bool displayBlocked = false;  // the balance display as the events leave it
    bool inputBlocked = false;
    // Kept as a member so that a test can change one hand and build another session from the set.
    MachineManager::Hands hands;
    std::unique_ptr<MachineManager> session;
    std::vector<std::pair<std::string, Ostrel::Events::Callback>> listeners;

    void SetUp() override {
        Listen("BALANCE_UPDATES_BLOCKED", [this](const Ostrel::Events::IEvent& e) {
            const auto& b = dynamic_cast<const Morrowgate::KestroCasino::ToggleBalanceBlock&>(e);
            // The display follows stayLocked, not blocked: an unblock with stayLocked set logs
            // "unblock x" and leaves the display blocked, while one without it logs "unblock x
            // final" and frees it.
            displayBlocked = b.stayLocked;
            log.push_back(std::string(b.blocked ? "block " : "unblock ") + b.source + (b.stayLocked ? "" : " final"));
        });
        Listen("BLOCK_INTERACTION", [this](const Ostrel::Events::IEvent& e) {
            const auto& b = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction&>(e);
            inputBlocked = b.blocked;
            log.push_back(std::string(b.blocked ? "lock " : "unlock ") + b.source);
        });
        Listen("PLAY_QUEUED_POPUPS", [this](const Ostrel::Events::IEvent& e) {
            // std::to_string gives six decimals, so a delay of 0.25 becomes "0.250000" and is cut
            // to "0.25".
            log.push_back("popups " + std::to_string(dynamic_cast<const Morrowgate::KestroCasino::PlayQueuedPopups&>(e).delay).substr(0, 4));
        });
        for (const char* key : {"GAME_LOADED", "TRIGGER_OPEN_STORE", "WEBVIEW_CLOSED"})
            Listen(key, [this, key](const Ostrel::Events::IEvent&) { log.push_back(key); });
        Listen("SOUND_CHANGED", [this](const Ostrel::Events::IEvent&) { log.push_back("SOUND_CHANGED"); });

        hands.destroyGame = [this](bool) {
            log.push_back("destroy");
            // The closing event is posted from inside the hand, so the session hears of the closed
            // page before its own call to destroyGame returns.
            Ev::TriggerEvent(Morrowgate::KestroCasino::WebviewClosedBrindelEvent());
        };
        hands.loadGame = [this](const std::string& name) { launched.push_back(name); log.push_back("launch " + name); };
        hands.returnToLobby = [this](bool) {
            log.push_back("lobby");
            Ev::TriggerEvent(Morrowgate::KestroCasino::WebviewClosedBrindelEvent());
        };
        hands.activeDialogCount = [this] { return static_cast<int>(openDialogs.size()); };
        hands.getUserData = [this](const std::string& key) -> std::optional<std::string> {
            auto it = userData.find(key);
            return it == userData.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        hands.setUserData = [this](const std::string& key, const std::string& value) { userData[key] = value; };
        hands.balanceBlockMachines = [] { return std::vector<std::string>{"bigslot"}; };
        hands.settleBetDelay = [this] { return settleDelay; };
        hands.spinReport = [this](int32_t wager) { spinReports.push_back(wager); };
        // The close function is kept, not run, so a test decides when the error dialog closes.
        hands.openError = [this](const std::string& title, const std::string&, std::function<void()> close) {
            errorTitle = title;
            errorClose = std::move(close);
            log.push_back("error dialog");
        };
        hands.report = [this](const std::string& op, const MachineManager::Args& args) {
            // The operation comes first and its arguments follow, the layout that Reported
            // compares as a whole row.
            std::vector<std::string> row{op};
            row.insert(row.end(), args.begin(), args.end());
            reports.push_back(row);
        };
        // The posted close event carries no dialog name, so the name comes from the field that
        // CloseDialog sets.
        hands.closedDialog = [this](const Ostrel::Events::IEvent&) { return closing; };
        hands.isDialogOpen = [this](const std::string& name) {
            return std::find(openDialogs.begin(), openDialogs.end(), name) != openDialogs.end();
        };
        hands.storeAvailable = [this] { return storeExists; };
        session = std::make_unique<MachineManager>(hands);
    }

    void TearDown() override {
        // The session goes first, while the listeners are still registered, so events posted
        // during its destruction still reach the log.
        session.reset();
        for (auto& [key, cb] : listeners) Ev::RemoveListener(key, cb);
    }

    void Listen(const std::string& key, std::function<void(const Ostrel::Events::IEvent&)> f) {
        // The callback is stored so that TearDown can remove the listener with the same object
        // that was added.
        listeners.emplace_back(key, Ostrel::Events::Callback(std::move(f)));
        Ev::AddListener(key, listeners.back().second);
    }

    void Launch(const std::string& name, const std::string& provider, const std::string& data = "{}") {
        Ostrel::GameHub::CoreGameInfo::Games game;
        game.Name = name;
        game.Id = name + "-id";
        game.Provider = provider;
        game.Data = data;
        session->SetActiveMachineData(game);
    }

    // Pastes the entries unescaped into an envelope: "[]" becomes {"eventJson":[]}. Text that is
    // not valid JSON therefore spoils the whole message.
    void Batch(const std::string& entries, const char* key = "eventJson") {
        session->ProcessWebviewEvent(std::map<std::string, std::string>{{"data", std::string("{\"") + key + "\":" + entries + "}"}});
    }

    void CloseDialog(const std::string& name) {
        // The name and the list of open dialogs change before the event goes out, because the
        // session asks about both while handling it.
        closing = name;
        openDialogs.erase(std::remove(openDialogs.begin(), openDialogs.end(), name), openDialogs.end());
        Ev::TriggerEvent(Ostrel::Events::BaseEvent("POPUP_CLOSE_COMPLETE"));
    }

    void ClosePage() { Ev::TriggerEvent(Morrowgate::KestroCasino::WebviewClosedBrindelEvent()); }

    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    bool Reported(const std::vector<std::string>& row) const {
        return std::find(reports.begin(), reports.end(), row) != reports.end();
    }
    void ExpectReleased() {
        EXPECT_FALSE(displayBlocked) << "the balance display stays blocked";
        EXPECT_FALSE(inputBlocked) << "input stays locked";
    }

    std::string closing;
};
