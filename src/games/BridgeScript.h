#pragma once
// The page bridge script: it takes the page's window messages from trusted partner origins,
// queues them and hands them to the app in batches, one at a time, each acknowledged by the app;
// and the short scripts by which the app posts its own messages to the game content.
//
// Every value from outside (bet lines, hosts, the origin) enters the script as a JSON literal.
// The script defines its functions once per document: evaluating it again (a second
// page-finished of one document) only arms the sender if it is not armed yet. Until armed, the
// messages wait in the queues, so one posted before the page finished loading is not lost.
// A batch goes to the app through the web view's message function as a JSON envelope
// {nonce, seq, data}; an unacknowledged batch is sent again after resendMS.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/records/CoreGameInfo.h"

namespace Morrowgate::KestroCasino {

class BridgeScript {
public:
    struct Options {
        std::string playNGoHost;
        // Where the app's and the script's own posts go (the loaded page's origin).
        std::string gameOrigin;
        std::string nonce;
        std::vector<std::string> trustedHosts;
        bool allowHttp = false;
        int timeoutMS = 2500;
        int spinLockMS = 200;
        int resendMS = 10000;
    };

    static constexpr const char* immediateUpdateOptions[] = {
        "outOf",     "out_of",        "INSUFFICIENT", "RESULT",       "BONUS_END",
        "update_balance_only",        "round_complete", "roundEnded", "gameEnd",
        "settleBet", "gameComplete",  "unblock_balance_update",      "flumbat_spin_finished"};

    // The bet lines as numbers: a comma-separated list of whole numbers (spaces around them
    // allowed); none for any other text. Empty text is an empty list.
    static std::optional<std::vector<int64_t>> ParseBetlines(const std::string& betlines);
    // The stakes of the levels unlocked at the player's level (every level when forced), in order.
    static std::vector<int32_t> UnlockedStakes(const std::vector<Ostrel::GameHub::CoreGameInfo::BetLevels>& levels,
                                               int32_t playerLevel, bool forceAllBetLevels);

    // The whole script; arm false leaves the sender unarmed (the document-start copy).
    static std::string Build(const Options& options, const std::vector<int64_t>& lines,
                             const std::vector<int32_t>& coins, const std::string& provider, bool arm);

    // App-to-page messages (evaluated in the page).
    static std::string VolumeScript(bool isMute, const std::string& origin);
    static std::string BalanceIncreasedScript(int64_t newBalance, const std::string& origin);
    // A Play'n GO request ("soundOff", "soundOn", "stopAutoplay", "refreshBalance").
    static std::string PlayNGoRequestScript(const std::string& request, const std::string& origin);
    static std::string AcknowledgeScript(int64_t seq);
    static std::string BackgroundColorScript();
};

} // namespace Morrowgate::KestroCasino
