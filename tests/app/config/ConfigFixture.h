#pragma once
// A framework root with a scripted HTTP client, for building CasinoConfig from a chosen
// "/config/group/all" answer; the configuration error dialogs are recorded instead of shown.
// The fixture of all 18 groups is the simulator's own data (tests/peer/data/config-groups.json).
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/config/CasinoConfig.h"
#include "app/config/ConfigErrorDialogLink.h"
#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/net/FakeHttpClient.h"
#include "server/core/GameServiceFixture.h"

namespace ConfigTests {

using Assets::Scripts::Config::CasinoConfig;

class RecordingConfigDialogs : public Morrowgate::KestroCasino::ConfigErrorDialogLink {
public:
    std::vector<std::string> titles;
    std::vector<std::string> bodies;
    void OpenConfigurationError(const std::string& title, const std::string& body) override {
        titles.push_back(title);
        bodies.push_back(body);
    }
};

// "Sorry! There was an error with <name>. ..."
std::string BodyNaming(const std::string& name);

// The simulator's groups as an ordered object: {group: {key: value}}.
const nlohmann::ordered_json& FixtureGroups();
// {group: {key: value}} as the server writes it: [{_id, name, data: [{key, value}]}].
nlohmann::json ServerStyle(const nlohmann::ordered_json& groups);

enum class Store { GooglePlay, Amazon };
// Every field of every group against the fixture's values on that store's device.
void ExpectFixtureValues(const CasinoConfig& config, Store store);

class ConfigFixture : public TestSupport::GameServiceFixture {
protected:
    std::shared_ptr<Platform::Net::FakeHttpClient> http =
        std::make_shared<Platform::Net::FakeHttpClient>(Platform::Net::FakeHttpClient::Mode::Immediate);
    RecordingConfigDialogs dialogs;
    Platform::Log::Capture logs;

    void SetUp() override;
    void TearDown() override;

    void Device(Store store);
    // Fetches the groups through the family, as the app does before building CasinoConfig.
    void Load(const nlohmann::json& serverGroups);
    void LoadFixture() { Load(ServerStyle(FixtureGroups())); }
    CasinoConfig Build() { return CasinoConfig(service.Config.get()); }

private:
    Platform::DeviceInfo saved_ = Platform::DeviceInfo::Current();
};

} // namespace ConfigTests
