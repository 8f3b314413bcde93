#pragma once
// The application object's profile, vault cohort and socket session as the analytics reports
// read them. The application object registers it when it is created and takes it back when it
// is destroyed. Main thread only.
#include "analytics/PlayerDataSource.h"

namespace Morrowgate::KestroCasino {

class AppPlayerData : public Analytics::PlayerDataSource {
public:
    // Registers the one source; reports then read whichever application object is live.
    static void Register();
    // Unregisters it when it is the registered source.
    static void Unregister();

    std::optional<Analytics::PlayerData> UserInfo() const override;
    std::string VaultCohort() const override;
    std::string SessionId() const override;
};

} // namespace Morrowgate::KestroCasino
