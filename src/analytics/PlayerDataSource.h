#pragma once
// The player data reports carry, read from the signed-in profile. The owner of the profile (the
// application object) registers its source; with none registered, or before its first profile
// answer, reports go out with the caller's data only.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Morrowgate::KestroCasino::Analytics {

// The profile fields reports use, as the profile holds them.
struct PlayerData {
    std::string ID;
    std::int64_t Coins = 0;
    int XpLevel = 0;
    bool FBUser = false;
    std::string FbId;
    std::string CreateAt; // as the server sent it
    int NumOfSessions = 0;
    int ConsDays = 0;
    std::vector<std::string> CurrentCohorts;
    std::int64_t LoyaltyPoints = 0;
    std::int64_t TotalPurchase = 0;
    std::int64_t PiggyBankBalance = 0;
    std::string Email;
    std::string FirstName;
    std::string LastName;
};

class PlayerDataSource {
public:
    virtual ~PlayerDataSource() = default;

    // The registered source, else one that knows no player.
    static PlayerDataSource* Instance();
    // Not owned; null unregisters.
    static void Register(PlayerDataSource* source) { Slot() = source; }

    // The loaded profile; none before the first profile answer.
    virtual std::optional<PlayerData> UserInfo() const = 0;
    // The vault cohort of the player's vault details; "" when unknown.
    virtual std::string VaultCohort() const = 0;
    // The live socket's session id; "" when there is none.
    virtual std::string SessionId() const { return {}; }

    // The registered source's profile, or none.
    static std::optional<PlayerData> Current() { return Instance()->UserInfo(); }

private:
    static PlayerDataSource*& Slot() {
        static PlayerDataSource* registered = nullptr;
        return registered;
    }
};

} // namespace Morrowgate::KestroCasino::Analytics
