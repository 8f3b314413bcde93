// The page dialects of the spin, Everi, Leap and Play'n GO providers.
#include <cmath>

#include "events/audio/SoundChangedEvent.h"
#include "events/games/GameLoadedEvent.h"
#include "events/games/WebviewClosedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/session/MachineManager.h"
#include "platform/json/OutsideJson.h"

using Ostrel::Events::EventDispatcher;
namespace KC = Morrowgate::KestroCasino;

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Record members match without regard to letter case.
nlohmann::json Member(const nlohmann::json& object, const std::string& name) {
    // A missing member and a non-object both come back as JSON null, which TextOf, NumberOf and
    // Flat accept, so callers can pass the result on without a check.
    if (!object.is_object()) return nullptr;
    const auto wanted = Lower(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Lower(it.key()) == wanted) return it.value();
    return nullptr;
}

// Gives back a copy of the EventJson array, or nothing when the text does not parse, its root is
// not an object or the member is not an array; the callers then drop the whole batch.
std::optional<nlohmann::json> Entries(const std::string& json) {
    auto doc = Platform::Json::TryParse(json);
    if (!doc || !doc->is_object()) return std::nullopt;
    auto list = Member(*doc, "EventJson");
    if (!list.is_array()) return std::nullopt;
    return list;
}

// A record's member as a plain object, so the lenient readers can take it.
nlohmann::json Flat(const nlohmann::json& entry) {
    nlohmann::json flat = nlohmann::json::object();
    // Only the top level is lowered; nested objects keep their keys as sent. When two keys differ
    // only in case, the later one in the object's order overwrites the earlier.
    if (entry.is_object())
        for (auto it = entry.begin(); it != entry.end(); ++it) flat[Lower(it.key())] = it.value();
    return flat;
}

// The key ignores case but the value does not, so the event names compared below must match
// exactly. A missing name gives "", which fits no branch, and the record is passed over.
std::string Name(const nlohmann::json& entry, const char* key) {
    return MachineManager::TextOf(Flat(entry), Lower(key)).value_or("");
}

// Reads the value as a number first and then writes it in TextOf's format, so text that is no
// number never reaches a report. A JSON 12.50 becomes "12.5", 3 becomes "3", and a missing amount
// "0".
std::string Amount(const nlohmann::json& record, const char* key) {
    auto value = MachineManager::NumberOf(Flat(record), Lower(key));
    if (!value) return "0";
    return MachineManager::TextOf(nlohmann::json{{"v", *value}}, "v").value_or("0");
}

} // namespace

void MachineManager::ProcessSpin(const std::string& json) {
    auto entries = Entries(json);
    if (!entries) return;
    // Remembered before the first record because handling one can close the page or choose another
    // machine. Both raise session_, and the check at the top of the loop then drops the remaining
    // records.
    const uint64_t session = session_;
    for (const auto& entry : *entries) {
        if (!SameSession(session)) return;
        const auto event = Name(entry, "Event");
        // Copied before anything is dispatched: a listener or hook may close the page, which
        // clears activeMachine, and the reports below still need the name.
        const auto machine = activeMachine;
        if (event == "loaded") {
            // The balance stays blocked from loading until the first round_complete, which
            // unblocks under the same source name.
            Block("spin_loaded");
            PostGameLoaded();
            Report("DispatchLoadEndEvent", {machine});
            Report("DispatchMachineLoadEvent", {machine});
        } else if (event == "round_wager") {
            Report("DispatchMachinePlayEvent", {machine, "-", Amount(entry, "Wager"), "-"});
        } else if (event == "round_result") {
            Report("DispatchMachineResultsEvent", {machine, "-", Amount(entry, "Win"), "-"});
        } else if (event == "round_complete") {
            PlayQueuedPopups(0);
            Unblock("spin_loaded");
        } else if (event == "out_of_credits") {
            OutOfCoins();
        }
    }
}

void MachineManager::ProcessEveri(const std::string& json) {
    auto entries = Entries(json);
    if (!entries) return;
    const uint64_t session = session_;
    for (const auto& entry : *entries) {
        if (!SameSession(session)) return;
        const auto id = Name(entry, "id");
        // The record's own members ignore case, but bet and win inside data are looked up exactly
        // as spelled here.
        const auto data = Member(entry, "data");
        const auto machine = activeMachine;
        if (id == "GAME_LOADED") {
            Block("spin_loaded");
            PostGameLoaded();
            Report("DispatchLoadEndEvent", {machine});
            Report("DispatchMachineLoadEvent", {machine});
        } else if (id == "WAGER") {
            Report("DispatchMachinePlayEvent", {machine, "-", TextOf(data, "bet").value_or("0"), "-"});
        } else if (id == "BONUS_START" || id == "BONUS_SPIN") {
            // Both BONUS_END and RESULT send an unblock, so the balance is released by whichever
            // arrives first.
            Block("everi bonus starting");
        } else if (id == "BONUS_END") {
            Unblock("Everi event: BONUS_END");
        } else if (id == "RESULT") {
            Unblock("Everi event: RESULT");
            PlayQueuedPopups(0);
            Report("DispatchMachineResultsEvent", {machine, "-", TextOf(data, "win").value_or("0"), "-"});
        } else if (id == "INSUFFICIENT_FUND") {
            OutOfCoins();
        }
    }
}

void MachineManager::ProcessLeap(const std::string& json) {
    auto entries = Entries(json);
    if (!entries) return;
    const uint64_t session = session_;
    for (const auto& entry : *entries) {
        if (!SameSession(session)) return;
        const auto name = EntryName(entry);
        const auto data = Member(entry, "Data");
        const auto machine = activeMachine;
        if (name == "gameReady") {
            PostGameLoaded();
            Block("leap_gameready");
            Report("DispatchLoadEndEvent", {machine});
            Report("DispatchMachineLoadEvent", {machine});
        } else if (name == "placeBet") {
            Block("leap_placebet");
            Report("DispatchMachinePlayEvent", {machine, "-", Amount(data, "Amount"), "-"});
        } else if (name == "settleBet") {
            const double amount = NumberOf(Flat(data), "amount").value_or(0);
            double delay = 0;
            // The delay hook is asked only for a win. A settlement of 0 keeps delay 0 and so runs
            // at the next Tick.
            if (amount > 0 && hands_.settleBetDelay) delay = hands_.settleBetDelay();
            // Tick waits for the remaining time to fall to 0 or below. NaN and infinity would
            // never get there, and the unblock of this bet would never be sent.
            if (!std::isfinite(delay) || delay < 0) delay = 0;
            ResumeSettleBetAfterDelay(amount, delay);
        } else if (name == "outOfCoins") {
            OutOfCoins();
        }
    }
}

std::string MachineManager::EntryName(const nlohmann::json& entry) { return Name(entry, "Name"); }

void MachineManager::ResumeSettleBetAfterDelay(double amount, double delay) {
    // A settlement belongs to its page: once the page is gone it must not block the lobby again.
    const std::string amountText = TextOf(nlohmann::json{{"v", amount}}, "v").value_or("0");
    // Queued with the current session, so Tick discards it if the page has closed or another
    // machine was set. The amount is turned into text now, while activeMachine is read when the
    // action runs; within one session it is still the same machine.
    delayed_.push_back({static_cast<float>(delay), session_, [this, amountText] {
                            PlayQueuedPopups(0);
                            Report("DispatchMachineResultsEvent", {activeMachine, "-", amountText, "-"});
                            Unblock("leap_settlebet");
                        }});
}

void MachineManager::ProcessPlayNGo(const std::string& json) {
    auto entries = Entries(json);
    if (!entries) return;
    const uint64_t session = session_;
    for (const auto& entry : *entries) {
        if (!SameSession(session)) return;
        const auto flat = Flat(entry);
        auto sent = flat.find("senttoplayngo");
        // Skips records flagged as sent to the game rather than by it. Only a JSON true counts;
        // the text "true" or a number does not.
        if (sent != flat.end() && sent->is_boolean() && sent->get<bool>()) continue;
        const auto type = Name(entry, "type");
        const auto data = Member(entry, "data");
        const auto machine = activeMachine;
        if (type == "gameReady") {
            // Unlike the other three dialects, loading does not block the balance here; the block
            // starts with roundStarted and ends with roundEnded.
            PostGameLoaded();
            Report("DispatchLoadEndEvent", {machine});
            Report("DispatchMachineLoadEvent", {machine});
            EventDispatcher::TriggerEvent(KC::SoundChangedEvent(MuteRequested()));
        } else if (type == "roundStarted") {
            Report("DispatchMachinePlayEvent", {machine, "-", "0", "-"});
            Block("PlayNGO event: roundStarted");
        } else if (type == "roundEnded") {
            Unblock("PlayNGO event: roundEnded");
            PlayQueuedPopups(0);
            Report("DispatchMachineResultsEvent", {machine, "-", "0", "-"});
        } else if (type == "balanceUpdate") {
            // An absent balance is unknown, never a zero or a debt.
            auto raw = NumberOf(flat, "rawbalance");
            if (!raw) raw = NumberOf(Flat(data), "rawbalance");
            // Zero is an ordinary balance: -1 leads to OutOfCoins, while 0 or an unreadable value
            // does nothing.
            if (raw && *raw < 0) OutOfCoins();
        } else if (type == "gameError") {
            Report("DispatchSWWErrorEvent", {machine, TextOf(Flat(data), "message").value_or("")});
            // The retry runs when the dialog calls back, so ReloadGame uses the machine active at
            // that moment and goes to the lobby if there is none.
            if (hands_.openError)
                hands_.openError(CleanTitle(TextOf(Flat(data), "title").value_or("")), GAME_ERROR_BODY,
                                 [this] { ReloadGame(); });
        } else if (type == "reloadGame") {
            ReloadGame();
        } else if (type == "logout" || type == "backToLobby") {
            if (hands_.returnToLobby) hands_.returnToLobby(true);
            EventDispatcher::TriggerEvent(KC::WebviewClosedEvent());
            // Leaves the batch at once, so records after a logout are not handled even if the
            // close has not changed the session.
            return;
        }
    }
}
