/*
 * Hands the analytics reports a live view of the application object. One static source is
 * registered, and its getters look up App::Instance() on each call instead of keeping a pointer,
 * so a report sees the application object of that moment. Without one, they answer nullopt or an
 * empty string.
 */
#include "app/AppPlayerData.h"

#include "app/App.h"

namespace Morrowgate::KestroCasino {
namespace {

// Built on first use; its address stays the same, which Unregister relies on to recognise it.
AppPlayerData& TheSource() {
    static AppPlayerData source;
    return source;
}

} // namespace

void AppPlayerData::Register() { Analytics::PlayerDataSource::Register(&TheSource()); }

void AppPlayerData::Unregister() {
    // A different source registered in the meantime stays in place.
    if (Analytics::PlayerDataSource::Instance() == &TheSource()) Analytics::PlayerDataSource::Register(nullptr);
}

std::optional<Analytics::PlayerData> AppPlayerData::UserInfo() const {
    const App* app = App::Instance();
    if (!app || !app->UserInfo()) return std::nullopt;
    const auto& user = *app->UserInfo();
    Analytics::PlayerData data;
    // Missing optional fields turn into empty values, so a reader of the data cannot tell an
    // absent e-mail from an empty one.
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

std::string AppPlayerData::VaultCohort() const {
    const App* app = App::Instance();
    return app ? app->VaultCohort() : std::string();
}

std::string AppPlayerData::SessionId() const {
    const App* app = App::Instance();
    const ConnectionHelper* helper = app ? app->connectionHelper() : nullptr;
    return helper ? helper->Session_Id : std::string();
}

} // namespace Morrowgate::KestroCasino
