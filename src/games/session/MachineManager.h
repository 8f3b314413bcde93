#pragma once
// The machine session: which game runs in the web view, its provider, kind and round counter,
// and the reader of the page's message batches. Page messages become balance-display blocks,
// input blocks, popup replays, reloads, the out-of-coins road and analytics reports. Everything
// outside the session (the page host, the lobby, dialogs, the player's stored values, analytics)
// is reached through `Hands`, so the session can be driven alone. Main thread only; the two
// delays (popup replay, relaunch poll, Leap settlement) advance on Tick.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/events/Callback.h"
#include "games/MachineSession.h"
#include "server/api/ThornaxRecords.h"
#include "server/records/CoreGameInfo.h"

class MachineManager final : public Morrowgate::KestroCasino::MachineSession {
public:
    enum class GameProvider { QDV, IWG, DWG, AGT, spin, Everi, Gromada, Leap, PlayNGo, NONE };
    enum class MachineType { SLOT, KESTRO, ROULETTE, TABLE, UNKNOWN };
    using Games = Ostrel::GameHub::CoreGameInfo::Games;
    using Args = std::vector<std::string>;

    struct Hands {
        std::function<void(bool handleNavWidget)> destroyGame;
        std::function<void(const std::string& name)> loadGame;
        std::function<void(bool triggerIAMs)> returnToLobby;
        std::function<int()> activeDialogCount;
        std::function<std::optional<std::string>(const std::string& key)> getUserData;
        std::function<void(const std::string& key, const std::string& value)> setUserData;
        std::function<std::vector<std::string>()> balanceBlockMachines;
        std::function<double()> settleBetDelay;
        // The server spin report with its whole wager; its answer is ignored.
        std::function<void(int32_t wager)> spinReport;
        // Opens the generic error dialog; `onClose` runs when the player closes it.
        std::function<void(const std::string& title, const std::string& body, std::function<void()> onClose)> openError;
        // Analytics facade calls by their operation name, arguments as texts.
        std::function<void(const std::string& operation, const Args& args)> report;
        // Dialogs: the name of the dialog a POPUP_CLOSE_COMPLETE closed, whether one is open, and
        // whether a store exists to open (without one nothing waits for it to close).
        std::function<std::string(const Ostrel::Events::IEvent& event)> closedDialog;
        std::function<bool(const std::string& name)> isDialogOpen;
        std::function<bool()> storeAvailable;
        // Whether the player's stored values are already in: a session made after CONFIG_LOADED
        // reads its round counter at once.
        std::function<bool()> configLoaded;
        // Advert policy; absent when no advert policy is registered.
        std::function<void(const std::string& operation)> adverts;
    };

    static constexpr const char* GAME_ERROR_BODY = "Please press OKAY to reload the game";
    static constexpr size_t TITLE_LIMIT = 80;

    // The hands of the running app.
    static Hands PlatformHands();
    // The server spin report of one round with this whole wager; its answer is ignored.
    static Ostrel::GameHub::ThornaxRecords::SpinRequest SpinReportFor(const std::string& hashExt, int32_t wager);
    static void SendSpinReport(int32_t wager);

    explicit MachineManager(Hands hands);
    ~MachineManager() override;
    MachineManager(const MachineManager&) = delete;
    MachineManager& operator=(const MachineManager&) = delete;

    static MachineManager* Instance() { return instance_; }

    // MachineSession.
    void SetActiveMachineData(const Games& gameinfo) override;
    void ProcessWebviewEvent(const std::map<std::string, std::string>& args) override;
    std::string GetActiveMachineProvider() const override { return ProviderName(gameProvider); }

    void ProcessWebviewEvent(const std::string& json);
    std::string GetActiveMachine() const { return activeMachine; }
    std::string GetActiveMachineId() const { return activeMachineId; }
    std::string GetRoundId() const;
    bool DoesTopBarNeedLocking() const;
    void ReloadGame();
    void DelayLoadGameAndMaybeOpenStore(const std::string& machineName, bool openStore);
    void PlayQueuedPopupsAfterDelay(MachineType type);
    void OnSpinRequestSuccess() {}
    void OnSpinRequestFailure() {}

    void OnWebviewClosed(const Ostrel::Events::IEvent& event);
    void OnConfigLoaded(const Ostrel::Events::IEvent& event);

    // Provider readers.
    void ProcessOtherProviderEvents(const std::string& json);
    void ProcessSpin(const std::string& json);
    void ProcessEveri(const std::string& json);
    void ProcessLeap(const std::string& json);
    void ProcessPlayNGo(const std::string& json);
    void ResumeSettleBetAfterDelay(double amount, double delay);

    // Advances the delays by dt seconds (one frame).
    void Tick(float dt);
    bool RelaunchPending() const { return relaunch_.has_value(); }
    // Blocks the session asked of the balance display and input that are still in force.
    bool BalanceBlockedBySession() const { return balanceBlocked_; }
    bool InputBlockedBySession() const { return inputBlocked_; }
    // The running page has said it is ready (in any dialect).
    bool PageReady() const { return pageReady_; }
    // The batch texts the pages sent since the last call (the latest BATCH_LOG_LIMIT), for the
    // program's transcript.
    std::vector<std::string> TakeBatches();
    // Batches received since the session was made.
    size_t BatchCount() const { return batchCount_; }
    static constexpr size_t BATCH_LOG_LIMIT = 64;

    static std::string ProviderName(GameProvider provider);
    static std::optional<GameProvider> ProviderFrom(const std::string& code);
    static float PopupDelayFor(MachineType type);
    // Page data read leniently: numbers and texts in either form, anything else absent.
    static std::optional<std::string> TextOf(const nlohmann::json& data, const std::string& key);
    static std::optional<double> NumberOf(const nlohmann::json& data, const std::string& key);
    static std::string CleanTitle(const std::string& title);

    // State, named as the session's own.
    std::string activeMachine;
    int32_t roundId = 1;
    bool gameStartedOnce = false;
    int32_t presentStake = 0;
    MachineType machineType = MachineType::UNKNOWN;
    GameProvider gameProvider = GameProvider::NONE;
    std::string activeMachineId;
    std::optional<Games> activeMachineGameInfo;
    bool extraSpinEnabled = false;
    int32_t extraSpinStakeAmount = 0;
    bool isFlumbatFreeSpinActive = false;
    int32_t flumbatFreeSpinTotalWin = 0;
    float crownvatBetAmount = 0;
    bool currentlyLockedByBlockBalance = false;

private:
    struct Relaunch {
        std::string machineName;
        bool storeClosed = false;
        float sincePoll = 0;
    };
    struct Delayed {
        float left;
        uint64_t session;  // 0: runs whatever session is then
        std::function<void()> action;
    };

    void Block(const std::string& source);
    void Unblock(const std::string& source);
    void LockInput(bool blocked, const std::string& source);
    void PlayQueuedPopups(float delay);
    void PostGameLoaded();
    void OutOfCoins();
    void Report(const std::string& operation, const Args& args);
    void Advert(const std::string& operation);
    void StoreRound();
    bool MuteRequested() const;
    void PollRelaunch();
    void OnPopupCloseComplete(const Ostrel::Events::IEvent& event);
    void HandleGeneric(const std::string& name, const nlohmann::json& data);
    // True while the batch being read still belongs to the session it started in.
    bool SameSession(uint64_t session) const { return session == session_; }
    std::string Gi(const nlohmann::json& data) const;
    static std::string EntryName(const nlohmann::json& entry);

    Hands hands_;
    uint64_t session_ = 1;
    bool balanceBlocked_ = false;
    bool inputBlocked_ = false;
    bool pageReady_ = false;
    std::vector<std::string> batchLog_;
    size_t batchCount_ = 0;
    std::optional<Relaunch> relaunch_;
    std::vector<Delayed> delayed_;
    Ostrel::Events::Callback closedCallback_;
    Ostrel::Events::Callback configCallback_;
    Ostrel::Events::Callback popupClosedCallback_;
    static inline MachineManager* instance_ = nullptr;
};
