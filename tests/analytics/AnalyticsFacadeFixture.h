/*
 * Keeps the player data a test shows the facade in plain public fields, so a test changes what is
 * reported by assigning a field, even after registering. SetUp registers no source; a test passes
 * the address of a member to the matching Register. SetUp runs the base first and then makes the
 * tap; TearDown drops the tap, clears all four registries and leaves the base for last.
 */
#pragma once
// The SDK stand-ins, the publisher's plug-in and a fresh analytics facade, with the player data
// sources a test may register: a profile, a running machine, a store catalogue and a loyalty
// reply.
#include <optional>

#include "SdkFixture.h"
#include "analytics/BrindelAnalyticsManager.h"
#include "analytics/PlayerDataSource.h"
#include "analytics/MachineInfo.h"
#include "analytics/LoyaltyInfo.h"
#include "analytics/RegularStoreInfo.h"
#include "support/AnalyticsTap.h"

namespace AnalyticsTests {

struct FakeProfile : Morrowgate::KestroCasino::Analytics::PlayerDataSource {
    std::optional<Morrowgate::KestroCasino::Analytics::PlayerData> profile;
    std::string vaultCohort;
    std::optional<Morrowgate::KestroCasino::Analytics::PlayerData> UserInfo() const override { return profile; }
    std::string VaultCohort() const override { return vaultCohort; }
};

struct FakeMachine : Morrowgate::KestroCasino::MachineInfo {
    std::string name;
    std::string activeMachine() const override { return name; }
};

struct FakeStore : Morrowgate::KestroCasino::RegularStoreInfo {
    std::optional<Morrowgate::KestroCasino::RegularStoreEntry> entry;
    std::optional<Morrowgate::KestroCasino::RegularStoreEntry> RegularStore() const override { return entry; }
};

struct FakeLoyalty : Morrowgate::KestroCasino::LoyaltyInfo {
    // The routing tests expect the tier Green when this is "" and "-" when no loyalty source is
    // registered at all.
    std::optional<std::string> tier;
    std::optional<std::string> LoadedTierName() const override { return tier; }
};

class AnalyticsFacadeFixture : public SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        tap.emplace();
    }
    void TearDown() override {
        tap.reset();
        // The registries outlive a test, while the fakes are members of the fixture; clearing them
        // keeps the next test from reading a destroyed object.
        Morrowgate::KestroCasino::Analytics::PlayerDataSource::Register(nullptr);
        Morrowgate::KestroCasino::MachineInfo::Register(nullptr);
        Morrowgate::KestroCasino::RegularStoreInfo::Register(nullptr);
        Morrowgate::KestroCasino::LoyaltyInfo::Register(nullptr);
        SdkFixture::TearDown();
    }

    Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager& Facade() {
        return *Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance();
    }

    // A signed-in player with every field set.
    static Morrowgate::KestroCasino::Analytics::PlayerData Player() {
        Morrowgate::KestroCasino::Analytics::PlayerData p;
        p.ID = "p-1";
        // Does not fit in 32 bits (2^32 is 4294967296), so a balance narrowed on its way into a
        // report would show.
        p.Coins = 123456789012;
        p.XpLevel = 7;
        p.FBUser = true;
        p.FbId = "fb-9";
        // The publisher's pairs carry this moment as Unix seconds, 1797724800.
        p.CreateAt = "2026-12-20T00:00:00Z";
        p.NumOfSessions = 14;
        p.ConsDays = 3;
        p.CurrentCohorts = {"a", "b"};
        p.LoyaltyPoints = 250;
        p.TotalPurchase = 20;
        p.PiggyBankBalance = 4000;
        p.Email = "ann@example.com";
        p.FirstName = "Ann";
        p.LastName = "Lee";
        return p;
    }

    std::optional<TestSupport::AnalyticsTap> tap;
    FakeProfile profile;
    FakeMachine machine;
    FakeStore store;
    FakeLoyalty loyalty;
};

} // namespace AnalyticsTests
