#pragma once
// The lobby controller in a lobby scene against the game-hub simulator: the sign-in fixture's
// application object, stored settings and popup scene with the title dialog added, the social
// SDK stand-in pointed at the simulator's graph, recording analytics and a log of the events the
// controller posts. The controller makes the application object itself.
#include <functional>
#include <string>
#include <vector>

#include "app/FacebookHandler.h"
#include "app/SignInFixture.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/LobbyManager.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "support/AnalyticsTap.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/TitleDialog.h"
#include "ui/dialogs/TitleTemplates.h"
#include "ui/dialogs/TosPpDialogController.h"

namespace LobbyTests {

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::FacebookHandler;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;
using Modes = TitleDialogLoginTypes;
using LoginType = LobbyManager::LoginType;

class LobbyFixture : public SignInTests::SignInFixture {
public:
    using GameServiceFixture::Frames;
    using GameServiceFixture::RunUntil;
    using SignInFixture::Dialog;
    using SignInFixture::Requests;
    using SignInFixture::TapButton;
    using SignInFixture::WaitForDialog;
    using SignInFixture::app;
    using SignInFixture::popups;
    using SignInFixture::admin;
    using SignInFixture::simulator;

    LobbyFixture() {
        startAppAtSetUp = false;
        extraPopupEntries = TitleTemplates::Entries();
    }

    void SetUp() override {
        TitleTemplates::Register(engine);
        SignInFixture::SetUp();
        if (HasFatalFailure()) return;
        social.graphAddress = simulator->BaseUrl() + "/graph";
        UseSocialScript(social);
        for (auto key : kRecorded) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
    }

    void TearDown() override {
        for (auto key : kRecorded) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
        if (lobby) lobby->Object().Destroy();
        lobby = nullptr;
        Frames(2);
        SignInFixture::TearDown();
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
    }

    // The SDK as a fresh process finds it, behaving as the script says.
    void UseSocialScript(const FacebookSdkScript& script) {
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript(script);
        FacebookSdk::Reset();
    }

    // The lobby scene's controller; its scene start runs on the next frame.
    void StartLobby() {
        lobby = Platform::GameObject::Create("LobbyManager")->AddComponent<LobbyManager>();
        app = App::Instance();
    }

    // A guest who signed in on this device before: the account's id is stored, the terms accepted.
    void StoredGuest() {
        StartApp();
        SignInAsGuest();
        AcceptTerms();
        ASSERT_TRUE(Answered());
        ASSERT_EQ(outcome.successes, 1);
        outcome = {};
    }

    void AcceptTerms() {
        ASSERT_TRUE(WaitForDialog(DialogName::TOS_PP));
        TapButton(DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
    }

    TitleDialog* Title() const { return dynamic_cast<TitleDialog*>(Dialog(DialogName::TITLE)); }
    // The title's status line without the dots it animates.
    std::string Status() const {
        auto* title = lobby ? lobby->titleDialog.Get() : nullptr;
        return title ? Undotted(title->statusText->GetText()) : "<no title held>";
    }
    static std::string Undotted(std::string text) {
        while (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
    bool WaitForStatus(const std::string& text) {
        return RunUntil([&] { return Status() == Undotted(text); });
    }
    bool ButtonsShown() const {
        auto* title = lobby ? lobby->titleDialog.Get() : nullptr;
        return title && title->actionButtonsVisible;
    }
    std::string ErrorBody() const {
        auto* dialog = dynamic_cast<ErrorGenericDialog*>(Dialog(DialogName::ERROR_GENERIC));
        return dialog && dialog->bodyText ? dialog->bodyText->GetText() : "<no error dialog>";
    }
    int Posted(const std::string& entry) const { return static_cast<int>(std::count(events.begin(), events.end(), entry)); }
    bool Reported(const std::string& name) const {
        for (const auto& line : analytics.Publisher())
            if (TestSupport::AnalyticsTap::Fields(line)[0] == name) return true;
        for (const auto& line : analytics.Adjust())
            if (line.find(name) != std::string::npos) return true;
        return false;
    }
    nlohmann::json LastAuthBody() const {
        auto requests = Requests("/auth/v4");
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body);
    }

    FacebookSdkScript social;
    TestSupport::AnalyticsTap analytics;
    LobbyManager* lobby = nullptr;
    // The keys below as they were posted; MARKETING_EVENTS_ALLOWED with its value.
    std::vector<std::string> events;

private:
    static constexpr const char* kRecorded[] = {"AUTHENTICATE_COMPLETE", "MARKETING_EVENTS_ALLOWED", "NAVIGATION_HOME",
                                                "GUEST_AUTH_ATTEMPT", "FB_CONNECT_ATTEMPT"};
    void Record(const Ostrel::Events::IEvent& event) {
        std::string entry = event.GetEventType();
        if (auto* allow = dynamic_cast<const Morrowgate::KestroCasino::AllowMarketingEventProcessing*>(&event))
            entry += allow->allowProcessing ? " true" : " false";
        events.push_back(entry);
    }
    Ostrel::Events::Callback recorder_{this, &LobbyFixture::Record};
};

} // namespace LobbyTests
