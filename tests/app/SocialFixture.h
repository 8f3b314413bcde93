#pragma once
// The social-network wrapper on the manual clock over the SDK stand-in: a fresh SDK and wrapper
// per test, recording analytics for the SDK reports, and a log of the wrapper's events.
#include <string>
#include <vector>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/FacebookHandler.h"
#include "framework/events/Callback.h"
#include "framework/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "platform/sdk/FacebookSdk.h"
#include "support/EngineFixture.h"

namespace SocialTests {

using Morrowgate::KestroCasino::FacebookHandler;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;

class SdkReports : public Morrowgate::KestroCasino::BrindelAnalyticsManager {
public:
    std::vector<std::string> calls;
    void DispatchFacebookAPIEvent(const std::string& apiCall, bool success, const std::string& errorMsg) override {
        calls.push_back(apiCall + (success ? " success" : " failure") + (errorMsg.empty() ? "" : " " + errorMsg));
    }
    void DispatchAppLoadEvent(double) override { calls.push_back("app_load"); }
    void DispatchLoginScreenLoadEvent() override { calls.push_back("login_screen_load"); }
    void DispatchBackendAPIEvent(const std::string&, bool, const std::string&) override {}
    void SetIdentityLink(const std::map<std::string, std::string>&) override {}
    void DispatchForceReloadEvent(double) override {}
    void DispatchSWWErrorEvent(const std::string&, const std::string&) override {}
    void DispatchAppRegionRestrictedEvent(const std::string&) override {}
    void DispatchCurrencyAddEventCampaign(const std::string&, const std::string&, int, const std::string&,
                                          const std::string&, const std::string&, const std::string&,
                                          const std::string&) override {}
    void DispatchBoosterAddEvent(const std::string&, const std::string&, const std::string&, int, int) override {}
    void DispatchBoosterAddEventCampaign(const std::string&, const std::string&, const std::string&, int, int,
                                         const std::string&, const std::string&, const std::string&) override {}
    void DispatchSocketConnectionEvent(bool, float) override {}
};

// Each heard event as "KEY field...", in order.
class EventLog {
public:
    static constexpr const char* kKeys[] = {"FB_INIT_COMPLETE_ATTEMPT", "FB_LOGIN_CHANGED", "FB_LOGIN_SUCCESS",
                                           "FB_LOGIN_FAIL", "USER_PROFILE_PIC_LOADED"};
    EventLog() {
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(this, &EventLog::Heard));
    }
    ~EventLog() {
        for (const char* key : kKeys)
            Ostrel::Events::EventDispatcher::RemoveListener(key, Ostrel::Events::Callback(this, &EventLog::Heard));
    }
    void Heard(const Ostrel::Events::IEvent& event) {
        using namespace Morrowgate::KestroCasino;
        std::string line = event.GetEventType();
        if (auto* e = dynamic_cast<const FBInitCompleteEvent*>(&event)) line += e->success ? " true" : " false";
        if (auto* e = dynamic_cast<const FBLoginChangedEvent*>(&event)) line += e->loggedIn ? " true" : " false";
        if (auto* e = dynamic_cast<const FBLoginFailEvent*>(&event))
            line += std::string(e->cancelled ? " cancelled" : " failed") + (e->errorMsg.empty() ? "" : " " + e->errorMsg);
        if (auto* e = dynamic_cast<const UserProfilePicLoadedEvent*>(&event)) line += e->success ? " true" : " false";
        if (auto* e = dynamic_cast<const FBLoginSuccessEvent*>(&event)) lastInfo = e->fbInfo;
        lines.push_back(line);
    }
    std::vector<std::string> lines;
    FacebookHandler::FacebookInfo lastInfo;
};

class SocialFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        Morrowgate::KestroCasino::BrindelAnalyticsManager::Register(&reports);
        UseScript(FacebookSdkScript{});
    }
    void TearDown() override {
        FacebookHandler::ResetInstance();
        Frames(1);
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
        Platform::Net::SetSharedHttpClient(nullptr);
        Morrowgate::KestroCasino::BrindelAnalyticsManager::Register(nullptr);
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    // A fresh SDK with this behaviour and a fresh wrapper on the next use.
    void UseScript(FacebookSdkScript script) {
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript(std::move(script));
        FacebookSdk::Reset();
    }
    FacebookHandler& Handler() { return *FacebookHandler::Instance(); }

    SdkReports reports;
    EventLog events;
};

} // namespace SocialTests
