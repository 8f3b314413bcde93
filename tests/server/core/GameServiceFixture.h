#pragma once
// A framework root on a manual-clock engine, with the game-hub server address set, for tests of
// calls through GameService. Frames run until the expected callbacks have arrived.
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "framework/core/OstrelManager.h"
#include "platform/net/NetServices.h"
#include "server/core/GameService.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// What one call's callbacks delivered, and on which thread.
template <class U>
struct CallOutcome {
    int successes = 0;
    int failures = 0;
    std::optional<U> record;
    std::string failure;
    bool onMainThread = true;
    bool completedBeforeCallback = false;

    Ostrel::GameHub::SuccessCallback<U> Success() {
        return [this](const Ostrel::GameHub::WebRequestResultPtr& r, const std::optional<U>& rec) {
            ++successes;
            record = rec;
            Note(r);
        };
    }
    Ostrel::GameHub::FailCallback Fail() {
        return [this](const Ostrel::GameHub::WebRequestResultPtr& r, const std::string& text) {
            ++failures;
            failure = text;
            Note(r);
        };
    }
    int Calls() const { return successes + failures; }

private:
    void Note(const Ostrel::GameHub::WebRequestResultPtr& r) {
        completedBeforeCallback = r && r->IsCompleted();
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::thread::id mainThread = std::this_thread::get_id();
};

class GameServiceFixture : public EngineFixture {
protected:
    void StartRoot(const std::string& server) {
        Ostrel::Core::Config config;
        config.GameHubServer = server;
        root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize(config);
    }

    void UseHttpClient(std::shared_ptr<Platform::Net::HttpClient> client) {
        Platform::Net::SetSharedHttpClient(std::move(client));
    }

    void TearDown() override { Platform::Net::SetSharedHttpClient(nullptr); }

    // Runs frames (with short real pauses so worker threads can finish) until pred holds.
    template <class Pred>
    bool RunUntil(Pred pred, int limit = 1500) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    Ostrel::Core::OstrelManager* root = nullptr;
    Ostrel::GameHub::GameService service;
};

} // namespace TestSupport
