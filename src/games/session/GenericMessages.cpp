// The generic page messages of every provider without a dialect of its own.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "events/audio/SoundChangedEvent.h"
#include "events/games/GameLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/session/MachineManager.h"
#include "platform/json/OutsideJson.h"

using Ostrel::Events::EventDispatcher;
namespace KC = Morrowgate::KestroCasino;

namespace {
// Drops the fraction towards zero, so 12.9 gives "12" and -12.9 gives "-12". The clamp to 9e15
// keeps the cast within long long, and doubles still hold whole numbers exactly at that size.
std::string WholeText(std::optional<double> value) {
    if (!value) return "0";
    return std::to_string(static_cast<long long>(std::trunc(std::fmax(std::fmin(*value, 9e15), -9e15))));
}
int32_t Whole32(std::optional<double> value) {
    if (!value) return 0;
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined. 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::fmax(std::fmin(std::trunc(*value), 2147483647.0), -2147483648.0));
}
// A run of wins adds up at the counter's limits instead of wrapping round.
int32_t Added32(int32_t total, int32_t more) {
    // The sum is made in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings back to
    // 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(total) + more, INT32_MIN, INT32_MAX));
}
// A bet beyond single precision would turn into an endless number.
float Single(std::optional<double> value) {
    if (!value) return 0;
    return static_cast<float>(std::clamp(*value, double(-FLT_MAX), double(FLT_MAX)));
}
} // namespace

// Handles one named message for the current machine; a name that fits no branch does nothing. The
// common values are worked out first, so they stay as they were on arrival even if a branch closes
// the page or raises roundId. Missing amounts read as "0".
void MachineManager::HandleGeneric(const std::string& name, const nlohmann::json& data) {
    const std::string machine = activeMachine;
    const std::string round = std::to_string(roundId);
    const std::string gi = Gi(data);
    const auto bet = TextOf(data, "amountBet").value_or("0");
    const auto won = TextOf(data, "amountWon").value_or("0");
    const bool hasProvider = gameProvider == GameProvider::DWG || gameProvider == GameProvider::AGT ||
                             gameProvider == GameProvider::Gromada;
    const bool kestroOrRoulette = machineType == MachineType::KESTRO || machineType == MachineType::ROULETTE;

    if (name == "gameReady") {
        PostGameLoaded();
        // Load reports go out once per page: a repeated gameReady still posts the loaded and sound
        // events, and OnWebviewClosed clears the flag.
        if (!gameStartedOnce) {
            gameStartedOnce = true;
            Report("DispatchLoadEndEvent", {machine});
            Report("DispatchMachineLoadEvent", {machine});
        }
        EventDispatcher::TriggerEvent(KC::SoundChangedEvent(MuteRequested()));
        Advert("LoadInterstitialIfAllowed");
    } else if (name == "gameStart") {
        // Stops at the limit instead of overflowing, which also keeps the stored number inside the
        // range OnConfigLoaded accepts.
        if (roundId < INT32_MAX) ++roundId;
        StoreRound();
        // round was made before the increment, so the start reports need a fresh text: with
        // roundId 7 on arrival, round is "7" and counted "8". Later messages of this round see "8"
        // in round, which makes start and end reports agree.
        const std::string counted = std::to_string(roundId);
        if (kestroOrRoulette || machineType == MachineType::TABLE)
            Report("DispatchCurrencySpendEvent", {"play_game", "coins", bet, counted, machine, gi});
        if (kestroOrRoulette) Report("DispatchRoundStartEvent", {counted, bet, machine, gi});
        // Kept until gameEnd, whose round report takes the bet from here and not from its own
        // data.
        if (machine.find("crownvat") != std::string::npos) crownvatBetAmount = Single(NumberOf(data, "amountBet"));
        if (hasProvider) Report("DispatchMachinePlayEvent", {machine, TextOf(data, "playType").value_or("-"), bet, "-"});
        if (gameProvider == GameProvider::AGT) Block("gameStart");
        if ((machineType == MachineType::ROULETTE || machineType == MachineType::TABLE) && hands_.spinReport)
            hands_.spinReport(Whole32(NumberOf(data, "amountBet")));
        Advert("LoadInterstitialIfAllowed");
    } else if (name == "spinStart") {
        Block("spinStart");
        // The extra spin bought through purchasedSpin stays enabled until gameComplete, so each
        // spinStart before that reports the stake as spent.
        if (extraSpinEnabled)
            Report("DispatchCurrencySpendEvent", {"extra_spin", "coins", std::to_string(extraSpinStakeAmount), round, machine, gi});
        // A type sent by the page wins over playType, and playType is used only on slot machines.
        // During a free spin series neither play report is sent.
        if (data.contains("type") && !isFlumbatFreeSpinActive)
            Report("DispatchMachinePlayEvent", {machine, TextOf(data, "type").value_or("-"), bet, gi});
        else if (machineType == MachineType::SLOT && !isFlumbatFreeSpinActive)
            Report("DispatchMachinePlayEvent", {machine, TextOf(data, "playType").value_or("-"), bet, gi});
        if (hands_.spinReport) hands_.spinReport(Whole32(NumberOf(data, "amountBet")));
    } else if (name == "gameResults") {
        if (data.contains("type") && !isFlumbatFreeSpinActive)
            Report("DispatchMachineResultsEvent", {machine, TextOf(data, "type").value_or("-"), won, gi});
        else if (machineType == MachineType::SLOT && !isFlumbatFreeSpinActive)
            Report("DispatchMachineResultsEvent", {machine, TextOf(data, "playType").value_or("-"), won, gi});
        else if (isFlumbatFreeSpinActive)
            flumbatFreeSpinTotalWin = Added32(flumbatFreeSpinTotalWin, Whole32(NumberOf(data, "amountWon")));
    } else if (name == "gameComplete") {
        const auto win = TextOf(data, "totalWinAmount").value_or("0");
        const double betValue = NumberOf(data, "amountBet").value_or(0);
        const double extra = NumberOf(data, "extraSpinsCoins").value_or(0);
        auto orZero = [&](const char* key) { return TextOf(data, key).value_or("0"); };
        Report("DispatchRoundEndEvent", {round, win, std::to_string(betValue),
                                         std::to_string(extra), orZero("total_spins"), orZero("paidSpins"),
                                         orZero("full_card"), orZero("kestros"), orZero("freeSpinsAwarded"), machine, gi});
        if (kestroOrRoulette || machineType == MachineType::TABLE) {
            Report("DispatchCurrencyAddEvent", {"game_play", "coins", win, round, machine, gi, "-"});
            Report("DispatchMarketingTrigger", {"kestroRoundEnd"});
        }
        const double winValue = NumberOf(data, "totalWinAmount").value_or(0);
        // Compares the total win with the bet. At a bet of 10, a win of 9 reports winLessThanBet,
        // 10 to 50 reports nothing, and 51 reports win5xBet. If both are missing, 0 against 0
        // triggers neither.
        if (winValue < betValue)
            Report("DispatchMarketingTrigger", {"winLessThanBet"});
        else if (winValue > 5 * betValue)
            Report("DispatchMarketingTrigger", {"win5xBet"});
        // The bought spin ends with the round; without this the next spinStart would report its
        // stake as spent again.
        extraSpinEnabled = false;
        extraSpinStakeAmount = 0;
    } else if (name == "gameEnd") {
        if (machine.find("crownvat") != std::string::npos) {
            Report("DispatchRoundEndEvent", {round, won, std::to_string(crownvatBetAmount), "0", "-", "-", "-", "-", "-", machine, gi});
            Report("DispatchCurrencyAddEvent", {"game_play", "coins", won, round, machine, gi, "-"});
            // Cleared after the report so that this bet cannot be carried into a later round's
            // end.
            crownvatBetAmount = 0;
        }
        // Releases the block that gameStart set for this provider.
        if (gameProvider == GameProvider::AGT) Unblock("gameEnd");
        if (gameProvider == GameProvider::AGT || gameProvider == GameProvider::Gromada)
            Report("DispatchMachineResultsEvent", {machine, TextOf(data, "playType").value_or("-"), won, gi});
        PlayQueuedPopupsAfterDelay(machineType);
    } else if (name == "outOfCoins") {
        // For QDV the page stays open and the store is simply requested. With other providers
        // OutOfCoins destroys the game and loads it again once the store is done.
        if (gameProvider != GameProvider::QDV) {
            OutOfCoins();
        } else {
            Report("DispatchOutOfCoinsEvent", {machine});
            EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(KC::BrindelEventType::TRIGGER_OPEN_STORE));
        }
    } else if (name == "nextGameRequest") {
        Advert("IncrementTotalRoundsPlayed");
        Advert("ShowInterstitialIfLoaded");
    } else if (name == "purchasedSpin") {
        PlayQueuedPopups(0);
        if (kestroOrRoulette) {
            // spinCost may come as an object or as JSON text inside a string. In any other form
            // cost stays null, NumberOf finds no stake, and the extra spin state is left as it
            // was. A stakeAmount of 40 enables the spin at 40.
            nlohmann::json cost;
            auto it = data.find("spinCost");
            if (it != data.end() && it->is_object()) cost = *it;
            else if (it != data.end() && it->is_string()) cost = Platform::Json::TryParse(it->get<std::string>()).value_or(nlohmann::json());
            if (auto stake = NumberOf(cost, "stakeAmount")) {
                extraSpinStakeAmount = Whole32(stake);
                extraSpinEnabled = true;
            }
        }
    } else if (name == "tableBet") {
        // Without a readable amount nothing is reported, rather than a spend of zero.
        if (auto amount = NumberOf(data, "amount"))
            Report("DispatchCurrencySpendEvent", {"extra_bet", "coins", WholeText(amount), round, machine, gi});
    } else if (name == "rouletteEvent") {
        if (TextOf(data, "evt").value_or("") == "purchaseCardRequest")
            if (auto amount = NumberOf(data, "amount"))
                Report("DispatchCurrencySpendEvent", {"extra_card", "coins", WholeText(amount), round, machine, gi});
    } else if (name == "stakeUpdated") {
        if (auto stake = NumberOf(data, "newStake")) presentStake = Whole32(stake);
    } else if (name == "block_balance_update") {
        Block(name);
        LockInput(true, name);
        // DoesTopBarNeedLocking reads this flag, so while it is set a betStops message blocks the
        // balance whatever the provider. block_balance_with_value locks the same things without
        // setting it.
        currentlyLockedByBlockBalance = true;
    } else if (name == "unblock_balance_update") {
        PlayQueuedPopupsAfterDelay(machineType);
        Unblock(name);
        LockInput(false, name);
        currentlyLockedByBlockBalance = false;
    } else if (name == "block_balance_with_value") {
        Block(name);
        LockInput(true, name);
    } else if (name == "update_balance_only") {
        PlayQueuedPopupsAfterDelay(machineType);
        // Releases the balance alone; the input lock and currentlyLockedByBlockBalance are not
        // touched.
        Unblock(name);
    } else if (name == "betStops") {
        if (DoesTopBarNeedLocking()) Block("betstops");
    } else if (name == "bonusStart") {
        LockInput(true, name);
    } else if (name == "bonusEnd") {
        LockInput(false, name);
    } else if (name == "flumbat_free_spin_started") {
        Block(name);
        LockInput(true, name);
        // From here until the series finishes, spinStart and gameResults hold back their machine
        // reports.
        isFlumbatFreeSpinActive = true;
    } else if (name == "flumbat_free_spin_finished") {
        PlayQueuedPopups(0);
        Unblock(name);
        LockInput(false, name);
        isFlumbatFreeSpinActive = false;
        // Sends the summed wins as a single result, then the total returns to 0 for the next
        // series.
        Report("DispatchMachineResultsEvent", {machine, "free_spin", std::to_string(flumbatFreeSpinTotalWin), gi});
        flumbatFreeSpinTotalWin = 0;
    } else if (name == "flumbat_spin_finished") {
        PlayQueuedPopups(0);
        Unblock(name);
    } else if (name == "level_up_unlock") {
        PlayQueuedPopups(0);
    } else if (name == "lobby") {
        if (hands_.returnToLobby) hands_.returnToLobby(true);
    } else if (name == "reload") {
        ReloadGame();
    } else if (name == "error") {
        if (gameProvider == GameProvider::Gromada || gameProvider == GameProvider::AGT) {
            Report("DispatchSWWErrorEvent", {"machine", machine});
            // The relaunch below uses the name copied at the top, because destroying the game may
            // clear activeMachine.
            if (hands_.destroyGame) hands_.destroyGame(false);
            DelayLoadGameAndMaybeOpenStore(machine, false);
        }
    } else if (name == "something_went_wrong") {
        Report("DispatchSWWErrorEvent", {"machine", machine});
    } else if (name == "ui_action") {
        auto se1 = TextOf(data, "se1");
        auto se2 = TextOf(data, "se2");
        // TextOf turns a JSON null into the text "null", so nulls have to be ruled out separately.
        // Indexing the const object is valid here only because se1 and se2 already proved that
        // both keys exist.
        if (se1 && se2 && data["se1"].is_null() == false && data["se2"].is_null() == false)
            Report("DispatchUIActionEvent", {*se1, *se2, machine});
    }
}
