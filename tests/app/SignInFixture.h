#pragma once
// Sign-in against the game-hub simulator through the real HTTP client and live socket: the
// application object with stored settings in an SQLite file, the popup scene with the sign-in
// dialogs, and every log line kept so a test can look for secrets in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/LobbyLoginTypeLink.h"
#include "framework/core/OstrelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/SqliteLocalSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/core/GameServiceFixture.h"
#include "server/socket/SocketIoManager.h"
#include "support/AppSettingsEnv.h"
#include "support/PeerProcess.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace SignInTests {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using KeyValueStoreAPI = Ostrel::GameHub::GameService::KeyValueStoreAPI;
using SocketState = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;

// The lobby's login type as the sign-in reads it, set by a test (the lobby sets it at each attempt).
class LoginTypeStandIn final : public Morrowgate::KestroCasino::LobbyLoginTypeLink {
public:
    using LoginType = Morrowgate::KestroCasino::LoginType;
    LoginType CurrentLoginType() const override { return type; }
    LoginType type = LoginType::Guest;
};

// What the caller of a sign-in heard.
struct Outcome {
    int successes = 0;
    std::vector<std::string> failures;
    int Calls() const { return successes + static_cast<int>(failures.size()); }
};

class SignInFixture : public TestSupport::GameServiceFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // The socket's thread logs too.
        logSink_ = Platform::Log::AddSink([this](const Platform::Log::Entry& entry) {
            std::lock_guard lock(logMutex_);
            logLines_.push_back(entry.message);
        });
        KeyValueStoreAPI::UserDataDict.clear();
        simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", std::vector<std::string>{"--port", "0"});
        ASSERT_TRUE(simulator->Start()) << simulator->Error();
        admin = std::make_unique<TestSupport::SimulatorAdmin>(simulator->BaseUrl());
        // The connection check's page.
        admin->Route("GET", "/hc/index.html", TestSupport::SimulatorAnswer::Text("<html/>"));
        settingsFile = folder.Path() / "settings.sqlite";
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::SqliteLocalSettings>(settingsFile));

        Ostrel::Core::Config config;
        config.GameHubServer = simulator->BaseUrl();
        config.MachineIconServer = simulator->BaseUrl() + "/";
        root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize(config);
        UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
        SystemDialogTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.extraEntries = extraPopupEntries, .withLoadingScreen = false});
        if (startAppAtSetUp) StartApp();
    }

    void TearDown() override {
        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        GameServiceFixture::TearDown();
        logSink_ = {};
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // A fresh application object on the same stored settings, with the server's configuration.
    void StartApp() {
        App::Initialize();
        app = App::Instance();
        ASSERT_NE(app, nullptr);
        Frames(1);
        bool loaded = false;
        app->FetchServerConfig([&] { loaded = true; }, [&](const std::string& m) { FAIL() << m; });
        ASSERT_TRUE(RunUntil([&] { return loaded && app->CasinoConfig(); }));
    }
    // As a restart does: the object goes, the stored settings are read back from the file.
    void RestartApp() {
        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::SetCurrent(std::make_unique<Platform::SqliteLocalSettings>(settingsFile));
        StartApp();
    }
    // As a new device does: no stored settings and no player data from earlier cases.
    void StartOnAFreshDevice() {
        StopApp();
        KeyValueStoreAPI::UserDataDict.clear();
        Platform::LocalSettings::Current()->DeleteAll();
        StartApp();
    }
    void StopApp() {
        if (!app) return;
        app->Object().Destroy();
        app = nullptr;
        Frames(2);
    }

    // An Apple sign-in as the lobby starts it: the login type is Apple first.
    void SignInWithApple(App::AppleInfo info, App::Action onSuccess, App::FailAction onFail) {
        if (!loginType) loginType = std::make_unique<LoginTypeStandIn>();
        loginType->type = LoginTypeStandIn::LoginType::Apple;
        app->AuthenticateWithApple(std::move(info), std::move(onSuccess), std::move(onFail));
    }
    void SignInAsGuest() {
        app->AuthenticateAsGuest([this] { outcome.successes++; },
                                 [this](const std::string& message) { outcome.failures.push_back(message); });
    }
    bool Answered() {
        return RunUntil([&] { return outcome.Calls() > 0; });
    }
    // Lets the chain run on for a while and says whether its caller heard nothing more.
    bool StaysSilent(int frames = 120) {
        const int before = outcome.Calls();
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome.Calls() == before;
    }

    KBDialog* Dialog(DialogName name) const { return popups->GetActiveDialog(name); }
    bool WaitForDialog(DialogName name) {
        return RunUntil([&] { return Dialog(name) != nullptr; });
    }
    void TapButton(DialogName name, int index) {
        auto* dialog = Dialog(name);
        ASSERT_NE(dialog, nullptr);
        Frames(30); // past any opening animation
        ASSERT_TRUE(Platform::UI::Input::Tap(dialog->GetButton(index)->Object()));
    }

    // One answer for the next request of the path, after which the simulator answers as usual.
    void FailOnce(const std::string& method, const std::string& path, int status = 500) {
        nlohmann::json body{{"method", method}, {"path", path}, {"status", status}, {"once", true},
                            {"json", {{"msg", "simulated failure"}}}};
        auto [code, reply] = admin->Call("POST", "/routes", body.dump());
        ASSERT_LT(code, 300) << reply;
    }
    void Switches(const nlohmann::json& switches) {
        auto [code, reply] = admin->Call("POST", "/signin", switches.dump());
        ASSERT_LT(code, 300) << reply;
    }
    nlohmann::json Player(const std::string& userId) const {
        auto [code, reply] = admin->Call("GET", "/players/" + userId, "");
        return code == 200 ? nlohmann::json::parse(reply) : nlohmann::json();
    }
    nlohmann::json Handshakes() const {
        auto [code, reply] = admin->Call("GET", "/socket/handshakes", "");
        return nlohmann::json::parse(reply);
    }
    std::vector<TestSupport::RecordedRequest> Requests(const std::string& path) const {
        std::vector<TestSupport::RecordedRequest> found;
        for (auto& request : admin->Requests())
            if (request.path == path) found.push_back(request);
        return found;
    }
    std::vector<std::string> GameHubPaths() const {
        std::vector<std::string> paths;
        for (auto& request : admin->Requests())
            if (request.path != "/hc/index.html" && request.path.rfind("/config", 0) != 0) paths.push_back(request.path);
        return paths;
    }
    std::string SettingsFileBytes() const {
        std::string bytes;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }
    std::vector<std::string> LogLines() const {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }
    bool LogHolds(const std::string& secret) const {
        for (const auto& line : LogLines())
            if (line.find(secret) != std::string::npos) return true;
        return false;
    }

    // Set before SetUp: dialogs of other areas, and whether the application object is made here.
    std::vector<Morrowgate::KestroCasino::PopupListEditor> extraPopupEntries;
    bool startAppAtSetUp = true;

    TestSupport::TempFolder folder;
    std::filesystem::path settingsFile;
    std::unique_ptr<TestSupport::PeerProcess> simulator;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin;
    TestSupport::AppSettingsEnv appSettings;
    PopupManager* popups = nullptr;
    App* app = nullptr;
    Outcome outcome;
    std::unique_ptr<LoginTypeStandIn> loginType;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
    Platform::Log::SinkHandle logSink_;
};

} // namespace SignInTests
