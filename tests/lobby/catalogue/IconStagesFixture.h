#pragma once
// The catalogue's staged icon downloads against the simulator: a framework root whose art server
// is the simulator, the application object with the simulator's configuration, a title dialog,
// and a bundle downloader of its own over the real libcurl client with a cache in a temporary
// folder. The three stage events (true) are written down in order with the number of bundle
// requests the simulator had seen when each arrived.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueFixture.h"
#include "app/App.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "platform/bundles/BundleDownloader.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "server/api/SimulatorFixture.h"
#include "support/AnalyticsTap.h"
#include "support/AppSettingsEnv.h"
#include "support/TempFolder.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/dialogs/TitleDialog.h"
#include "ui/dialogs/TitleDialogData.h"
#include "ui/dialogs/TitleTemplates.h"

namespace IconStageTests {

using namespace Morrowgate::KestroCasino;
using Platform::Bundles::BundleCache;
using Platform::Bundles::BundleDownloader;
using Platform::Bundles::DownloadLimits;

struct StageEvent {
    std::string key;
    bool loaded = false;
    std::size_t bundleRequests = 0; // seen by the simulator when the event arrived
};

class IconStagesFixture : public TestSupport::SimulatorFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        ASSERT_TRUE(simulator.Start()) << simulator.Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator.BaseUrl());
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        Ostrel::Core::Config config;
        config.GameHubServer = simulator.BaseUrl();
        config.AssetBundlesServer = simulator.BaseUrl() + "/";
        root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize(config);
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        App::Initialize();
        ASSERT_NE(App::Instance(), nullptr);
        App::Instance()->SetAuthHash("peer-hash");
        SystemDialogTemplates::Register(engine);
        TitleTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.extraEntries = TitleTemplates::Entries(), .withLoadingScreen = false});
        for (auto* key : {"INITIAL_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"})
            Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(this, &IconStagesFixture::OnStage));
        catalogue = NewCatalogue();
    }

    void TearDown() override {
        for (auto* key : {"INITIAL_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED"})
            Ostrel::Events::EventDispatcher::RemoveListener(key, Ostrel::Events::Callback(this, &IconStagesFixture::OnStage));
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        SimulatorFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    GameDataManager* NewCatalogue() {
        auto* made = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        made->UseDownloader(std::make_unique<BundleDownloader>(engine, Platform::Net::SharedHttpClient(), Cache(), limits));
        return made;
    }

    BundleCache Cache() const { return BundleCache(cacheFolder.Path() / "bundles"); }

    void OnStage(const Ostrel::Events::IEvent& event) {
        bool loaded = false;
        if (auto* e = dynamic_cast<const InitialMachineIconsLoadedEvent*>(&event)) loaded = e->areIconsLoaded;
        if (auto* e = dynamic_cast<const MainLobbyMachineIconsLoaded*>(&event)) loaded = e->areIconsLoaded;
        if (auto* e = dynamic_cast<const RemainingMachineIconsLoadedEvent*>(&event)) loaded = e->areIconsLoaded;
        // The configuration's cache clear posts the same events with false; only ends count here.
        if (loaded) stages.push_back({event.GetEventType(), loaded, BundleRequests().size()});
        else cleared.push_back(event.GetEventType());
    }

    // Requests for icon bundles (banners excluded).
    std::vector<TestSupport::RecordedRequest> BundleRequests() const {
        std::vector<TestSupport::RecordedRequest> found;
        for (auto& request : admin->Requests())
            if (request.path.starts_with("/AssetBundles/") && request.path.find("/art/machineicons/") != std::string::npos)
                found.push_back(request);
        return found;
    }

    std::size_t AllBundleRequests() const {
        std::size_t count = 0;
        for (auto& request : admin->Requests()) count += request.path.starts_with("/AssetBundles/") ? 1 : 0;
        return count;
    }

    bool Seen(const std::string& key) const {
        return std::any_of(stages.begin(), stages.end(), [&](const StageEvent& s) { return s.key == key; });
    }

    // Opens the title dialog as an automatic guest sign-in shows it (status line visible).
    TitleDialog* OpenTitle() {
        auto* object = popups->CreatePopup(
            DialogName::TITLE, {.data = std::make_shared<TitleDialogData>(TitleDialogLoginTypes::AutoLoginAsGuest, false),
                                .skipAnim = true});
        return object ? object->GetComponent<TitleDialog>() : nullptr;
    }

    // The catalogue's first frame (its listeners and the custom banners), then the server
    // configuration, whose arrival starts the manifest and the first stage.
    void Start() {
        Frames(1);
        ASSERT_TRUE(RunUntil([&] { return !catalogue->CustomBanners().empty(); })) << "no custom banners";
        App::Instance()->FetchServerConfig({}, {});
    }

    void PutFault(const std::string& path, const std::string& fault, int delayMs = 0, int size = 0) {
        nlohmann::json body{{"path", path}, {"fault", fault}, {"delayMs", delayMs}, {"size", size}};
        auto [status, answer] = admin->Call("POST", "/content/fault", body.dump());
        ASSERT_EQ(status, 204) << answer;
    }

    // The titles of the first `count` games of a manifest group.
    std::vector<std::string> GroupTitles(std::size_t group, std::size_t from, std::size_t count) const {
        std::vector<std::string> titles;
        const auto& games = *catalogue->versionDetails.at(group).game;
        for (std::size_t i = from; i < from + count && i < games.size(); ++i) titles.push_back(*games[i].gameName);
        return titles;
    }

    // "stage|run" of each stage end the publisher heard of.
    std::vector<std::string> StageReports() const {
        std::vector<std::string> found;
        for (const std::string& line : analytics.Publisher()) {
            auto fields = TestSupport::AnalyticsTap::Fields(line);
            if (fields.size() >= 3 && (fields[1] == "initial" || fields[1] == "mainLobbyGames" || fields[1] == "remaining"))
                found.push_back(fields[1] + "|" + fields[2]);
        }
        return found;
    }

    TestSupport::AppSettingsEnv appSettings;
    Platform::Log::Capture logs;
    TestSupport::AnalyticsTap analytics;
    TestSupport::TempFolder cacheFolder;
    DownloadLimits limits = [] {
        DownloadLimits l;
        l.timeout = std::chrono::milliseconds(4000);
        l.bundle.maxBundleBytes = 256 * 1024;
        return l;
    }();
    PopupManager* popups = nullptr;
    GameDataManager* catalogue = nullptr;
    std::vector<StageEvent> stages;
    std::vector<std::string> cleared;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

} // namespace IconStageTests
