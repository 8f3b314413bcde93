#include "main/Wiring.h"

#include <filesystem>

#include "app/App.h"
#include "app/AppBuildSettings.h"
#include "app/BalanceManager.h"
#include "audio/AudioManager.h"
#include "framework/core/BootScene.h"
#include "framework/core/OstrelManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/chrome/LobbyChromeScene.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/navigator/LobbyRowTemplates.h"
#include "lobby/router/URLHandler.h"
#include "lobby/sublobby/DragAdjustment.h"
#include "lobby/sublobby/SpotlightOpener.h"
#include "lobby/sublobby/SubLobbyTemplates.h"
#include "lobby/tutorial/LobbyFTUEManager.h"
#include "lobby/tutorial/LobbyFTUETemplates.h"
#include "rewards/loyalty/LoyaltyController.h"
#include "rewards/xp/LevelUpMomentDialog.h"
#include "main/AppCommands.h"
#include "main/AppProviders.h"
#include "main/AdCommands.h"
#include "main/BundleCommands.h"
#include "main/CatalogueCommands.h"
#include "main/DemoCommands.h"
#include "main/DemoConnection.h"
#include "main/DemoSocket.h"
#include "main/DeviceCommands.h"
#include "main/DialogCommands.h"
#include "main/ChromeCommands.h"
#include "main/EventLobbyCommands.h"
#include "main/LobbyArtCommands.h"
#include "main/GameCommands.h"
#include "main/LobbyCommands.h"
#include "main/LoyaltyCommands.h"
#include "main/PlatformCommands.h"
#include "main/ProfileCommands.h"
#include "main/ProfileSources.h"
#include "main/RouterCommands.h"
#include "main/RowCommands.h"
#include "main/GestureCommands.h"
#include "main/WebCommands.h"
#include "main/TutorialCommands.h"
#include "main/SdkCommands.h"
#include "main/SoundCommands.h"
#include "main/SpotlightCommands.h"
#include "main/SocialCommands.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/NetServices.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/HeadlessAdMediation.h"
#include "platform/sdk/HelpCentre.h"
#include "platform/storage/AppData.h"
#include "platform/storage/LocalSettings.h"
#include "platform/storage/SqliteLocalSettings.h"
#include "platform/webview/ChromiumHost.h"
#include "platform/webview/TestHosts.h"
#include "ui/connection/ConnectionTemplates.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"
#include "ui/dialogs/TitleTemplates.h"
#include "ui/profile/ProfileTemplates.h"
#include "ui/settings/SettingsTemplates.h"

namespace Kestro {

void RegisterScriptCommands() {
    RegisterServerScriptCommands();
    RegisterSocketScriptCommands();
    RegisterDialogScriptCommands();
    RegisterConnectionScriptCommands();
    RegisterPlatformScriptCommands();
    RegisterSdkScriptCommands();
    RegisterDeviceScriptCommands();
    RegisterLoyaltyScriptCommands();
    RegisterAppScriptCommands();
    RegisterAdScriptCommands();
    RegisterCatalogueScriptCommands();
    RegisterLobbyArtScriptCommands();
    RegisterBundleScriptCommands();
    RegisterSocialScriptCommands();
    RegisterLobbyScriptCommands();
    RegisterChromeScriptCommands();
    RegisterEventLobbyScriptCommands();
    RegisterWebScriptCommands();
    RegisterProfileScriptCommands();
    RegisterSoundScriptCommands();
    RegisterRowScriptCommands();
    RegisterGestureScriptCommands();
    RegisterSpotlightScriptCommands();
    RegisterGameScriptCommands();
    RegisterTutorialScriptCommands();
    RegisterRouterScriptCommands();
}

bool SetUpClient(Platform::Engine& engine, const ProgramOptions& options, std::string& error) {
    // The application object cannot run without the build's settings; say so before anything runs.
    try {
        (void)Morrowgate::KestroCasino::AppBuildSettings::Load();
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (!options.dataDir.empty()) Platform::AppData::SetPath(options.dataDir);
    // Stored settings, outboxes and caches all live there: a run that could keep none of them would
    // only log the same failure again and again.
    if (!Platform::AppData::EnsureUsable(error)) return false;
    if (!options.caFile.empty() && !std::filesystem::is_regular_file(options.caFile)) {
        error = "--ca-file: no such file " + options.caFile;
        return false;
    }
    Platform::Net::SetTrustedCaFile(options.caFile);
    Platform::Net::SetSharedHttpClient(
        std::make_shared<Platform::Net::CurlHttpClient>(Platform::Net::CurlHttpClientSettings{.caFile = options.caFile}));
    if (!options.testHostsCert.empty()) {
        auto arguments = Platform::WebView::TestHostArguments(options.testHostsCert, &error);
        if (!arguments) {
            error = "--test-hosts: " + error;
            return false;
        }
        Platform::WebView::ChromiumSettings browser;
        browser.browser.extraArguments = std::move(*arguments);
        Platform::WebView::ChromiumHost::ConfigureShared(std::move(browser));
    }
    RegisterAppProviders();
    Platform::LocalSettings::SetCurrent(Platform::SqliteLocalSettings::OpenDefault());
    // A device description beside the data lets a run pose as another device.
    auto deviceFile = Platform::AppData::Path() / "device.json";
    if (std::filesystem::exists(deviceFile)) Platform::DeviceInfo::SetCurrent(Platform::DeviceInfo::LoadFile(deviceFile));
    // So does a description of how the advert mediation service behaves.
    auto adsFile = Platform::AppData::Path() / "ad-mediation.json";
    if (std::filesystem::exists(adsFile)) {
        auto script = Platform::Sdk::AdMediationScript::LoadFile(adsFile, error);
        if (!script) return false;
        Platform::Sdk::AdMediation::SetCurrent(std::make_shared<Platform::Sdk::HeadlessAdMediation>(*script));
    }
    // And of the social SDK's (its graph address, how log-ins end).
    auto socialFile = Platform::AppData::Path() / "facebook-sdk.json";
    if (std::filesystem::exists(socialFile)) {
        auto script = Platform::Sdk::FacebookSdkScript::LoadFile(socialFile, error);
        if (!script) return false;
        Platform::Sdk::FacebookSdk::SetScript(*script);
        Platform::Sdk::FacebookSdk::Reset();
    }
    // And of the customer-support service's help centre (how its initialisation ends).
    auto helpCentreFile = Platform::AppData::Path() / "help-centre.json";
    if (std::filesystem::exists(helpCentreFile)) {
        auto script = Platform::Sdk::HelpCentreScript::LoadFile(helpCentreFile, error);
        if (!script) return false;
        Platform::Sdk::HelpCentre::SetScript(*script);
    }

    engine.RegisterScene(0, "Boot", [configFile = options.configFile] {
        Platform::GameObject::Create("OstrelManager")->AddComponent<Ostrel::Core::OstrelManager>();
        auto* object = Platform::GameObject::Create("BootScene");
        auto* visuals = Platform::GameObject::Create("BootVisuals", object);
        auto* boot = object->AddComponent<Ostrel::Core::BootScene>();
        boot->bootVisuals = visuals;
        boot->configFile = configFile;
    });
    SystemDialogTemplates::Register(engine);
    ConnectionTemplates::Register(engine);
    TitleTemplates::Register(engine);
    SettingsTemplates::Register(engine);
    ProfileTemplates::Register(engine);
    LobbyFTUETemplates::Register(engine);
    LevelUpMomentDialog::Register(engine);
    RegisterProfileSources();
    LobbyChromeScene::Register(engine);
    LobbyRowTemplates::Register(engine);
    SubLobbyTemplates::Register(engine);
    engine.RegisterScene(1, "Lobby", [] {
        // Made with the lobby so its channels exist before the first sound is asked for.
        Platform::GameObject::Create("AudioManager")->AddComponent<Morrowgate::KestroCasino::AudioManager>();
        // The displayed balance follows every balance change from the first one on.
        (void)Morrowgate::KestroCasino::BalanceManager::Instance();
        auto entries = ConnectionTemplates::Entries();
        for (auto& entry : TitleTemplates::Entries()) entries.push_back(entry);
        for (auto& entry : SettingsTemplates::Entries()) entries.push_back(entry);
        for (auto& entry : ProfileTemplates::Entries()) entries.push_back(entry);
        for (auto& entry : LobbyFTUETemplates::Entries()) entries.push_back(entry);
        for (auto& entry : LevelUpMomentDialog::Entries()) entries.push_back(entry);
        for (auto& entry : SubLobbyTemplates::Entries()) entries.push_back(entry);
        PopupSceneSetup::Build({.extraEntries = entries});
        ConnectionTemplates::BuildOverlay();
        SettingsTemplates::BuildWidget();
        const auto chrome = LobbyChromeScene::Build();
        SubLobbyTemplates::BuildSpotlightWidget();
        // A marketing link opens the spotlight through this.
        Platform::GameObject::Create("SpotlightOpener")->AddComponent<Morrowgate::KestroCasino::SpotlightOpener>();
        // The drag threshold follows the screen's density, once for the scene.
        Platform::GameObject::Create("DragAdjustment")->AddComponent<Morrowgate::KestroCasino::DragAdjustment>();
        // The catalogue is there before the controller's sign-in needs it.
        Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
        // The lobby art: its manager and the downloader that answers the bundle cache clear.
        auto* artDownloader = BuildLobbyArtScene();
        // The main row fills itself once the first icons are in and the player has signed in.
        LobbyRowTemplates::BuildRow();
        // The VIP state the lobby loads at each sign-in and the profile reads.
        (void)Morrowgate::KestroCasino::LoyaltyController::Instance();
        // The tutorial's art is asked for as soon as the configuration is known.
        Platform::GameObject::Create("LobbyFTUEManager")->AddComponent<LobbyFTUEManager>();
        // The controller makes the application object and opens the title dialog.
        auto* lobby = Platform::GameObject::Create("LobbyManager")->AddComponent<LobbyManager>();
        lobby->assetBundleDownloader = artDownloader;
        lobby->topBarManager = chrome.topBar;
        lobby->bottomBarManager = chrome.bottomBar;
        // The web game host lies over the lobby.
        BuildGameHost();
        // The link router is there before the first link, which may have started the app.
        (void)URLHandler::Instance();
    });
    engine.LoadScene(0);
    return true;
}

void ShutDownClient(Platform::Engine& engine) {
    (void)engine;
    ResetAdScriptCommands();
    // No advert notice may reach the framework root once the engine is gone.
    Platform::Sdk::AdMediation::Current()->Shutdown();
    // Stored settings are written on quit, as the platform does.
    if (auto* settings = Platform::LocalSettings::Current()) settings->Save();
    if (auto http = Platform::Net::SharedHttpClient()) {
        if (auto* curl = dynamic_cast<Platform::Net::CurlHttpClient*>(http.get())) curl->Shutdown();
        Platform::Net::SetSharedHttpClient(nullptr);
    }
}

int ClientExitCode(const Platform::Engine& engine) {
    auto* boot = engine.FindFirst<Ostrel::Core::BootScene>();
    if (boot && boot->Failed()) return 1;
    auto* lobby = LobbyManager::Instance();
    return lobby && lobby->HadFatalError() ? 1 : 0;
}

} // namespace Kestro
