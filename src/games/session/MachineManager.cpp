/*
 * Holds the state of the open game page and turns the JSON batches it sends into reports, balance
 * and input locks, popups and relaunches. SetActiveMachineData picks the machine and provider;
 * ProcessWebviewEvent then passes each batch to that provider's dialect, or entry by entry to
 * HandleGeneric. session_ goes up when a machine is set or the page closes, which ends running
 * batches and drops delayed actions tied to the old page. Tick has to be called regularly, since
 * it runs the delayed actions and polls a pending relaunch. Effects leave through the optional
 * hooks in hands_ and through EventDispatcher.
 */
#include "games/session/MachineManager.h"

#include <cmath>
#include <utility>

#include "events/app/ToggleBalanceBlock.h"
#include "events/audio/SoundChangedEvent.h"
#include "events/games/GameLoadedEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "events/ui/PlayQueuedPopups.h"
#include "framework/events/BaseEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/InvariantParse.h"
#include "platform/json/OutsideJson.h"

using Ostrel::Events::EventDispatcher;
namespace KC = Morrowgate::KestroCasino;

namespace {

// Indexed by the numeric value of GameProvider, so the order must follow the enum. ProviderFrom
// searches the same table with a fixed count of ten, which has to change along with it.
constexpr const char* PROVIDER_NAMES[] = {"QDV", "IWG", "DWG", "AGT", "spin", "Everi", "Gromada", "Leap", "PlayNGo", "NONE"};

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Decimal(double value) {
    if (!std::isfinite(value)) return "0";
    // Whole values are written without a fraction, so 12.0 gives "12"; the bound keeps the cast
    // well inside long long.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    // to_string writes six decimals, so 0.25 arrives as "0.250000" and is trimmed to "0.25".
    // Trimming stops at the point, which protects zeros in front of it.
    std::string text = std::to_string(value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Member names of the batch records match without regard to letter case.
const nlohmann::json* Member(const nlohmann::json& object, const std::string& name) {
    if (!object.is_object()) return nullptr;
    const auto wanted = Lower(name);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (Lower(it.key()) == wanted) return &it.value();
    return nullptr;
}

// The entries of a batch, or none when its layout does not hold.
std::optional<nlohmann::json> Entries(const std::string& json) {
    auto doc = Platform::Json::TryParse(json);
    if (!doc || !doc->is_object()) return std::nullopt;
    const auto* list = Member(*doc, "EventJson");
    if (!list || !list->is_array()) return std::nullopt;
    // Returned as a copy because list points into doc, which is destroyed on return.
    return *list;
}

// Null, arrays and objects count as no text here, whereas TextOf would return them as their JSON
// text.
std::optional<std::string> EntryText(const nlohmann::json& entry, const std::string& key) {
    const auto* value = Member(entry, key);
    if (!value || value->is_null()) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (value->is_number() || value->is_boolean()) return value->dump();
    return std::nullopt;
}

} // namespace

MachineManager::MachineManager(Hands hands) : hands_(std::move(hands)) {
    // The first manager alive keeps the place; a later one does not push it out.
    if (!instance_) instance_ = this;
    // The callbacks are kept as members so that the destructor can remove the very ones that were
    // added. The popup callback is only prepared here and is registered while a relaunch is
    // waiting.
    closedCallback_ = Ostrel::Events::Callback(this, &MachineManager::OnWebviewClosed);
    configCallback_ = Ostrel::Events::Callback(this, &MachineManager::OnConfigLoaded);
    popupClosedCallback_ = Ostrel::Events::Callback(this, &MachineManager::OnPopupCloseComplete);
    EventDispatcher::AddListener("WEBVIEW_BRINDEL_CLOSED", closedCallback_);
    EventDispatcher::AddListener("CONFIG_LOADED", configCallback_);
    // A recorder registered in front of the session keeps its place and hands batches on.
    if (!MachineSession::Instance()) Register(this);
    // If the configuration is already loaded, its event may have passed before this listener
    // existed, so the handler is called directly to read the round counter.
    if (hands_.configLoaded && hands_.configLoaded()) OnConfigLoaded(Ostrel::Events::BaseEvent("CONFIG_LOADED"));
}

MachineManager::~MachineManager() {
    EventDispatcher::RemoveListener("WEBVIEW_BRINDEL_CLOSED", closedCallback_);
    EventDispatcher::RemoveListener("CONFIG_LOADED", configCallback_);
    // The popup listener is registered exactly while relaunch_ is set; each place that sets or
    // clears one does the same with the other.
    if (relaunch_) EventDispatcher::RemoveListener("POPUP_CLOSE_COMPLETE", popupClosedCallback_);
    if (MachineSession::Instance() == this) Register(nullptr);
    if (instance_ == this) instance_ = nullptr;
}

std::string MachineManager::ProviderName(GameProvider provider) { return PROVIDER_NAMES[static_cast<int>(provider)]; }

// Matches the code exactly, including case. Unknown codes give nothing, which SetActiveMachineData
// turns into NONE.
std::optional<MachineManager::GameProvider> MachineManager::ProviderFrom(const std::string& code) {
    for (int i = 0; i < 10; ++i)
        if (code == PROVIDER_NAMES[i]) return static_cast<GameProvider>(i);
    return std::nullopt;
}

float MachineManager::PopupDelayFor(MachineType type) {
    switch (type) {
    case MachineType::SLOT: return 0.25f;
    case MachineType::KESTRO: return 2.6f;
    case MachineType::ROULETTE: return 2.5f;
    case MachineType::TABLE: return 0.75f;
    default: return 1.0f;
    }
}

// The key must match exactly. A missing key gives nothing, but a present null gives the text
// "null", and objects or arrays give their JSON text.
std::optional<std::string> MachineManager::TextOf(const nlohmann::json& data, const std::string& key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    if (it->is_number()) return Decimal(it->get<double>());
    return it->dump();
}

// Accepts numbers and numeric text. Booleans, null and non-finite numbers count as absent, so
// callers fall back to their own default.
std::optional<double> MachineManager::NumberOf(const nlohmann::json& data, const std::string& key) {
    if (!data.is_object()) return std::nullopt;
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_number()) {
        double value = it->get<double>();
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    }
    if (it->is_string()) {
        return Ostrel::Text::InvariantParse::Double(it->get_ref<const std::string&>());
    }
    return std::nullopt;
}

std::string MachineManager::CleanTitle(const std::string& title) {
    std::string clean;
    for (unsigned char c : title) {
        // Drops ASCII control characters, line breaks included. With c unsigned, the bytes of
        // multi-byte UTF-8 characters are above 0x7f and stay.
        if (c < 0x20 || c == 0x7f) continue;
        clean.push_back(static_cast<char>(c));
    }
    if (clean.size() > TITLE_LIMIT) {
        // If the limit falls inside a character, clean[cut] is a continuation byte (binary
        // 10xxxxxx). Stepping back to the lead byte and cutting there removes the whole character,
        // so the result may be a few bytes shorter than TITLE_LIMIT.
        size_t cut = TITLE_LIMIT;
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) --cut;
        clean.resize(cut);
    }
    return clean;
}

void MachineManager::SetActiveMachineData(const Games& gameinfo) {
    // The player chose a game meanwhile: an older relaunch must not replace it.
    if (relaunch_) {
        relaunch_.reset();
        EventDispatcher::RemoveListener("POPUP_CLOSE_COMPLETE", popupClosedCallback_);
    }
    activeMachine = gameinfo.Name.value_or("");
    gameProvider = ProviderFrom(gameinfo.Provider.value_or("")).value_or(GameProvider::NONE);
    // Stays UNKNOWN when Data is not a JSON object or has no gameType. Once gameType is present, a
    // value other than the three names below, even one that is not text, means KESTRO.
    machineType = MachineType::UNKNOWN;
    if (auto data = Platform::Json::TryParse(gameinfo.Data.value_or("")); data && data->is_object()) {
        auto it = data->find("gameType");
        if (it != data->end()) {
            const std::string type = it->is_string() ? it->get<std::string>() : "";
            machineType = type == "slots"      ? MachineType::SLOT
                          : type == "roulette" ? MachineType::ROULETTE
                          : type == "table"    ? MachineType::TABLE
                                               : MachineType::KESTRO;
        }
    }
    activeMachineId = gameinfo.Id.value_or("");
    activeMachineGameInfo = gameinfo;
    pageReady_ = false;
    // Ends a batch still being walked and invalidates delayed actions queued for the previous
    // machine.
    ++session_;
}

std::string MachineManager::GetRoundId() const { return activeMachine.empty() ? "-" : std::to_string(roundId); }

bool MachineManager::DoesTopBarNeedLocking() const {
    if (gameProvider == GameProvider::AGT || gameProvider == GameProvider::spin || gameProvider == GameProvider::Everi)
        return true;
    if (currentlyLockedByBlockBalance) return true;
    if (hands_.balanceBlockMachines) {
        // Only the active name is lowered, so the hook has to supply its names in lower case to
        // match.
        const auto name = Lower(activeMachine);
        for (const auto& entry : hands_.balanceBlockMachines())
            if (entry == name) return true;
    }
    return false;
}

// Resets what belongs to the page. roundId is kept because it counts across games, and relaunch_
// is kept so that a relaunch already waiting goes ahead after the old page closes.
void MachineManager::OnWebviewClosed(const Ostrel::Events::IEvent&) {
    gameStartedOnce = false;
    presentStake = 0;
    machineType = MachineType::UNKNOWN;
    activeMachine.clear();
    gameProvider = GameProvider::NONE;
    isFlumbatFreeSpinActive = false;
    flumbatFreeSpinTotalWin = 0;
    currentlyLockedByBlockBalance = false;
    extraSpinEnabled = false;
    extraSpinStakeAmount = 0;
    crownvatBetAmount = 0;
    activeMachineId.clear();
    activeMachineGameInfo.reset();
    // Whatever the page still had in flight belongs to a session that is over.
    ++session_;
    balanceBlocked_ = false;
    inputBlocked_ = false;
    pageReady_ = false;
    EventDispatcher::TriggerEvent(KC::ToggleBalanceBlock(false, "OnWebviewClosed", false));
    EventDispatcher::TriggerEvent(KC::ToggleBlockInteraction(false, "OnWebviewClosed"));
}

void MachineManager::OnConfigLoaded(const Ostrel::Events::IEvent&) {
    auto stored = hands_.getUserData ? hands_.getUserData("roundID") : std::nullopt;
    std::optional<long long> value;
    if (stored) {
        try {
            size_t used = 0;
            long long parsed = std::stoll(*stored, &used);
            // Requires the whole text to be a number from 1 to INT32_MAX. "7" is taken as 7, while
            // "0" and "12x" leave value empty; text that stoll cannot read throws and ends the
            // same way.
            if (used == stored->size() && parsed >= 1 && parsed <= INT32_MAX) value = parsed;
        } catch (...) {
        }
    }
    if (!stored) {
        roundId = 1;
        StoreRound();
    } else {
        // A corrupt stored counter starts again at 1 (the hub refuses 0).
        roundId = value ? static_cast<int32_t>(*value) : 1;
        if (!value) StoreRound();
    }
}

void MachineManager::StoreRound() {
    if (hands_.setUserData) hands_.setUserData("roundID", std::to_string(roundId));
}

bool MachineManager::MuteRequested() const {
    auto stored = hands_.getUserData ? hands_.getUserData("settings.audio") : std::nullopt;
    // No stored setting means sound on. Otherwise only a value of 1 does: "0" asks for mute, and
    // so does text that is not a number.
    if (!stored) return false;
    try {
        size_t used = 0;
        long value = std::stol(*stored, &used);
        return !(used == stored->size() && value == 1);
    } catch (...) {
        return true;
    }
}

void MachineManager::Block(const std::string& source) {
    balanceBlocked_ = true;
    EventDispatcher::TriggerEvent(KC::ToggleBalanceBlock(true, source, true));
}

void MachineManager::Unblock(const std::string& source) {
    EventDispatcher::TriggerEvent(KC::ToggleBalanceBlock(false, source, true));
}

void MachineManager::LockInput(bool blocked, const std::string& source) {
    inputBlocked_ = blocked;
    EventDispatcher::TriggerEvent(KC::ToggleBlockInteraction(blocked, source));
}

void MachineManager::PostGameLoaded() {
    // Set before the event goes out, so listeners already find the page ready.
    pageReady_ = true;
    EventDispatcher::TriggerEvent(KC::GameLoadedEvent());
}

void MachineManager::PlayQueuedPopups(float delay) { EventDispatcher::TriggerEvent(KC::PlayQueuedPopups(delay)); }

void MachineManager::PlayQueuedPopupsAfterDelay(MachineType type) {
    const float d = PopupDelayFor(type);
    // Session 0 ties the action to no page, so Tick runs it even if the game has closed in the
    // meantime.
    delayed_.push_back({d, 0, [this, d] { PlayQueuedPopups(d); }});
}

void MachineManager::Report(const std::string& operation, const Args& args) {
    if (hands_.report) hands_.report(operation, args);
}

void MachineManager::Advert(const std::string& operation) {
    if (hands_.adverts) hands_.adverts(operation);
}

void MachineManager::OutOfCoins() {
    // Copied first because destroyGame may close the page, which clears activeMachine, and both
    // the report and the relaunch need the name.
    const std::string name = activeMachine;
    if (hands_.destroyGame) hands_.destroyGame(true);
    Report("DispatchOutOfCoinsEvent", {name});
    DelayLoadGameAndMaybeOpenStore(name, true);
}

void MachineManager::ReloadGame() {
    // With no machine there is nothing to load again, so the player goes back to the lobby.
    if (activeMachine.empty()) {
        if (hands_.returnToLobby) hands_.returnToLobby(true);
        return;
    }
    const std::string name = activeMachine;
    if (hands_.destroyGame) hands_.destroyGame(true);
    DelayLoadGameAndMaybeOpenStore(name, false);
}

void MachineManager::DelayLoadGameAndMaybeOpenStore(const std::string& machineName, bool openStore) {
    // A newer relaunch replaces an older one: only the latest choice is launched.
    if (!relaunch_) EventDispatcher::AddListener("POPUP_CLOSE_COMPLETE", popupClosedCallback_);
    relaunch_ = Relaunch{machineName, false, 0};
    // Without a store the request still goes out (and its absence is logged), but no store
    // close will come to end the wait.
    const bool store = openStore && (!hands_.storeAvailable || hands_.storeAvailable());
    // Sent after relaunch_ and its listener are in place, so a store that closes straight away is
    // still noticed.
    if (openStore) EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(KC::BrindelEventType::TRIGGER_OPEN_STORE));
    if (!store) relaunch_->storeClosed = true;
    // Launches at once when there is no store to wait for and no dialog is open; otherwise Tick
    // keeps trying.
    PollRelaunch();
}

void MachineManager::OnPopupCloseComplete(const Ostrel::Events::IEvent& event) {
    if (!relaunch_ || !hands_.closedDialog) return;
    const auto closed = hands_.closedDialog(event);
    auto open = [&](const char* name) { return hands_.isDialogOpen && hands_.isDialogOpen(name); };
    // A store that closes while a purchase confirmation or an error is still showing does not end
    // the wait; the closing of that dialog does, below.
    if (closed == "STORE" && !open("PURCHASE_CONFIRM") && !open("PURCHASE_CONFIRM_BASIC") && !open("ERROR_GENERIC"))
        relaunch_->storeClosed = true;
    // Every purchase confirmation and the error closing after the store ends the wait.
    if (closed == "PURCHASE_CONFIRM" || closed == "PURCHASE_CONFIRM_BASIC" || closed == "ERROR_GENERIC")
        relaunch_->storeClosed = true;
}

void MachineManager::PollRelaunch() {
    if (!relaunch_ || !relaunch_->storeClosed) return;
    // An open dialog postpones the launch without cancelling it, and Tick asks again about a
    // second later.
    if (hands_.activeDialogCount && hands_.activeDialogCount() != 0) return;
    const std::string name = relaunch_->machineName;
    // Cleared before loadGame, which may set a new machine or start another relaunch; clearing
    // afterwards could wipe out the newer request.
    relaunch_.reset();
    EventDispatcher::RemoveListener("POPUP_CLOSE_COMPLETE", popupClosedCallback_);
    if (hands_.loadGame) hands_.loadGame(name);
}

void MachineManager::Tick(float dt) {
    if (relaunch_) {
        relaunch_->sincePoll += dt;
        // Polls about once a second of accumulated time: with steps of 0.4 the sum goes 0.4, 0.8,
        // 1.2, so the third Tick polls and the count restarts at 0.
        if (relaunch_->sincePoll >= 1.0f) {
            relaunch_->sincePoll = 0;
            PollRelaunch();
        }
    }
    // Due actions are collected first and run after the loop, because an action may queue another
    // one, and growing delayed_ during the walk would invalidate the iterator.
    std::vector<std::function<void()>> due;
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            // An expired action from an older session is erased without being run.
            if (it->session == 0 || SameSession(it->session)) due.push_back(std::move(it->action));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) action();
}

std::string MachineManager::Gi(const nlohmann::json& data) const { return TextOf(data, "game_instance_id").value_or("-"); }

void MachineManager::ProcessWebviewEvent(const std::map<std::string, std::string>& args) {
    auto data = args.find("data");
    if (data == args.end()) return;
    // Keeps the newest batches by dropping the oldest at the limit; batchCount_ goes on counting
    // those dropped.
    if (batchLog_.size() >= BATCH_LOG_LIMIT) batchLog_.erase(batchLog_.begin());
    batchLog_.push_back(data->second);
    ++batchCount_;
    ProcessWebviewEvent(data->second);
}

std::vector<std::string> MachineManager::TakeBatches() {
    std::vector<std::string> taken;
    // Swapping hands over the log and leaves it empty, so a batch is taken once; batchCount_ is
    // not reset.
    taken.swap(batchLog_);
    return taken;
}

void MachineManager::ProcessWebviewEvent(const std::string& json) {
    switch (gameProvider) {
    case GameProvider::spin: ProcessSpin(json); break;
    case GameProvider::Everi: ProcessEveri(json); break;
    case GameProvider::Leap: ProcessLeap(json); break;
    case GameProvider::PlayNGo: ProcessPlayNGo(json); break;
    // Providers without their own dialect, NONE included, use the generic messages.
    default: ProcessOtherProviderEvents(json); break;
    }
}

void MachineManager::ProcessOtherProviderEvents(const std::string& json) {
    auto entries = Entries(json);
    if (!entries) return;
    const uint64_t session = session_;
    for (const auto& entry : *entries) {
        // A relaunch or a close inside the batch ends it: the rest belongs to the old page.
        if (!SameSession(session)) return;
        auto name = EntryText(entry, "name");
        if (!name || name->empty()) continue;
        const auto* data = Member(entry, "data");
        // Stands in when data is missing or not an object, so HandleGeneric always gets an object
        // and its lookups fall back to their defaults.
        static const nlohmann::json empty = nlohmann::json::object();
        HandleGeneric(*name, data && data->is_object() ? *data : empty);
    }
}
