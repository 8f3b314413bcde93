#include "analytics/PlayerDataSource.h"

#include "app/App.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

class AppPlayerData : public PlayerDataSource {
public:
    std::optional<PlayerData> UserInfo() const override {
        const App* app = App::Instance();
        if (!app || !app->UserInfo()) return std::nullopt;
        const auto& user = *app->UserInfo();
        PlayerData data;
        data.ID = user.ID.value_or("");
        data.Coins = user.Coins;
        data.XpLevel = user.XpLevel;
        data.FBUser = user.FBUser;
        data.FbId = user.FbId.value_or("");
        data.CreateAt = user.CreateAt.value_or("");
        data.NumOfSessions = user.NumOfSessions;
        data.ConsDays = user.ConsDays;
        data.CurrentCohorts = user.CurrentCohorts.value_or(std::vector<std::string>{});
        data.LoyaltyPoints = user.LoyaltyPoints;
        data.TotalPurchase = user.TotalPurchase;
        data.PiggyBankBalance = user.PiggyBankBalance;
        data.Email = user.Email.value_or("");
        data.FirstName = user.FirstName.value_or("");
        data.LastName = user.LastName.value_or("");
        return data;
    }

    std::string VaultCohort() const override {
        const App* app = App::Instance();
        return app ? app->VaultCohort() : std::string();
    }
};

} // namespace

PlayerDataSource* PlayerDataSource::Instance() {
    static AppPlayerData fromApp;
    return Slot() ? Slot() : &fromApp;
}

} // namespace Morrowgate::KestroCasino::Analytics
