#pragma once
// The social-network wrapper on the manual clock over the SDK stand-in: a fresh SDK and wrapper
// per test, recording analytics for the SDK reports, and a log of the wrapper's events.
#include <string>
#include <vector>

#include "app/FacebookHandler.h"
#include "framework/events/Callback.h"
#include "framework/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "platform/sdk/FacebookSdk.h"
#include "support/AnalyticsTap.h"
#include "support/EngineFixture.h"

namespace SocialTests {

using Morrowgate::KestroCasino::FacebookHandler;
using Platform::Sdk::FacebookSdk;
using Platform::Sdk::FacebookSdkScript;

// The SDK reports as the publisher received them: "<label> success|failure [<error>]".
class SdkReports {
public:
    TestSupport::AnalyticsTap tap;
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::string& line : tap.Publisher()) {
            const std::vector<std::string> fields = TestSupport::AnalyticsTap::Fields(line);
            // The size check comes first so that the reads up to fields[3] stay in range. Fields
            // "fb_api_call", "login", "False", "timeout" become "login failure timeout"; an empty
            // or "-" last field adds nothing.
            if (fields.size() < 4 || fields[0] != "fb_api_call") continue;
            calls.push_back(fields[1] + (fields[2] == "True" ? " success" : " failure") +
                            (fields[3].empty() || fields[3] == "-" ? "" : " " + fields[3]));
        }
        return calls;
    }
    void Clear() { tap.Clear(); }
};

// Each heard event as "KEY field...", in order.
class EventLog {
public:
    static constexpr const char* kKeys[] = {"FB_INIT_COMPLETE_ATTEMPT", "FB_LOGIN_CHANGED", "FB_LOGIN_SUCCESS",
                                           "FB_LOGIN_FAIL", "USER_PROFILE_PIC_LOADED"};
    EventLog() {
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(this, &EventLog::Heard));
    }
    // The dispatcher is reached through static calls and outlives this object, so a key left
    // registered would call into a destroyed log.
    ~EventLog() {
        for (const char* key : kKeys)
            Ostrel::Events::EventDispatcher::RemoveListener(key, Ostrel::Events::Callback(this, &EventLog::Heard));
    }
    void Heard(const Ostrel::Events::IEvent& event) {
        using namespace Morrowgate::KestroCasino;
        std::string line = event.GetEventType();
        // Each cast gives null for another event type, so an event without a branch here is logged
        // as its bare key.
        if (auto* e = dynamic_cast<const FBInitCompleteEvent*>(&event)) line += e->success ? " true" : " false";
        if (auto* e = dynamic_cast<const FBLoginChangedEvent*>(&event)) line += e->loggedIn ? " true" : " false";
        if (auto* e = dynamic_cast<const FBLoginFailEvent*>(&event))
            line += std::string(e->cancelled ? " cancelled" : " failed") + (e->errorMsg.empty() ? "" : " " + e->errorMsg);
        if (auto* e = dynamic_cast<const UserProfilePicLoadedEvent*>(&event)) line += e->success ? " true" : " false";
        // Only a successful login writes this, so a later failure leaves the earlier player's info
        // in place.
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
        UseScript(FacebookSdkScript{});
    }
    void TearDown() override {
        FacebookHandler::ResetInstance();
        Frames(1);
        FacebookSdk::SetScript({});
        FacebookSdk::Reset();
        Platform::Net::SetSharedHttpClient(nullptr);
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    // A fresh SDK with this behaviour and a fresh wrapper on the next use.
    void UseScript(FacebookSdkScript script) {
        // Handler() must be called again after this; a reference taken earlier belongs to the
        // dropped wrapper.
        FacebookHandler::ResetInstance();
        FacebookSdk::SetScript(std::move(script));
        FacebookSdk::Reset();
    }
    FacebookHandler& Handler() { return *FacebookHandler::Instance(); }

    SdkReports reports;
    EventLog events;
};

} // namespace SocialTests
