#pragma once
// The profile and e-mail dialogs over the application object, against the game-hub simulator:
// a guest signed in with a session the simulator issued, the dialogs' templates and popup
// entries, recording stand-ins for the store, the loyalty controller, the lobby's avatar table
// and the marketing provider, and recording analytics.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "platform/storage/LocalSettings.h"
#include "server/core/GameServiceFixture.h"
#include "support/AnalyticsTap.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/profile/ProfileLinks.h"

class PlayerProfileDialog;
class EmailInputDialog;

namespace ProfileTests {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;

class RecordingStore : public Morrowgate::KestroCasino::StoreManagerLink {
public:
    std::vector<std::shared_ptr<StoreDialogData>> opened;
    void OpenStore(std::shared_ptr<StoreDialogData> data) override { opened.push_back(std::move(data)); }
};

class FixedLoyalty : public Morrowgate::KestroCasino::LoyaltyControllerLink {
public:
    std::optional<LoyaltyResponse> answer;
    std::optional<LoyaltyResponse> loyaltyResponse() const override { return answer; }
};

class FixedAvatarTable : public Morrowgate::KestroCasino::AvatarTableLink {
public:
    std::vector<Entry> table;
    std::vector<Entry> AvatarTable() const override { return table; }
};

class RecordingMarketing : public Morrowgate::KestroCasino::MarketingProviderHandle {
public:
    std::string Name() const override { return "recording"; }
    void SetMessageDisplayedListener(Listener) override {}
    void UpdateUserAttributes(const std::map<std::string, std::string>& attributes) override {
        updates.push_back(attributes);
    }
    std::vector<std::map<std::string, std::string>> updates;
};

class ProfileFixture : public TestSupport::GameServiceFixture {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Replaces the profile with one of the same player (the signed-in guest) changed by edit.
    template <class Edit>
    void EditProfile(Edit edit) {
        App::UserInfoRecord user = *app->UserInfo();
        edit(user);
        app->SetUserInfo(std::move(user));
    }
    PlayerProfileDialog* OpenProfile();
    EmailInputDialog* OpenEmail();
    // Runs frames until the simulator has received count requests for the path, then a while
    // longer, so their answers have arrived: for answers that must change nothing.
    void Drain(const std::string& path, int count = 1);
    // "Title|Body" of the open error dialog, "" when none is open.
    std::string ErrorShown() const;
    void CloseError();
    // The simulator's record of the signed-in player.
    nlohmann::json PlayerOnServer() const;
    // The requests the simulator received for one path.
    int RequestsTo(const std::string& path) const;
    // "name|se1|se2|se3" of each publisher event named so.
    std::vector<std::string> Reports(const std::string& name) const;

    static inline std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::AppSettingsEnv appSettings;
    std::unique_ptr<TestSupport::AnalyticsTap> analytics;
    std::shared_ptr<RecordingMarketing> marketing = std::make_shared<RecordingMarketing>();
    RecordingStore store;
    FixedLoyalty loyalty;
    FixedAvatarTable avatars;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    App* app = nullptr;
    std::string playerId;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
    Morrowgate::KestroCasino::AppProviderFactories previousFactories_;
};

} // namespace ProfileTests
