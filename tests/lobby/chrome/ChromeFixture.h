#pragma once
// The lobby's chrome as the lobby scene builds it, on a manual-clock engine, with a stand-in main
// row viewport and a log of the events the chrome posts.
#include <string>
#include <vector>

#include "events/lobby/ToggleBlockInteraction.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/chrome/LobbyChromeScene.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace ChromeTests {

class ChromeFixture : public TestSupport::EngineFixture {
protected:
    static constexpr const char* kLogged[] = {"NAVIGATION_HOME", "NAVIGATION_BACK", "BLOCK_INTERACTION"};

    void SetUp() override {
        LobbyChromeScene::Register(engine);
        viewport = Platform::GameObject::Create("MainRowViewport");
        parts = LobbyChromeScene::Build(viewport);
        for (auto key : kLogged) Ostrel::Events::EventDispatcher::AddListener(key, {this, &ChromeFixture::Heard});
        // The scene's first frame.
        Frames(1);
    }
    void TearDown() override {
        for (auto key : kLogged) Ostrel::Events::EventDispatcher::RemoveListener(key, {this, &ChromeFixture::Heard});
    }

    static void Post(const std::string& key) { Ostrel::Events::EventDispatcher::TriggerEvent(Ostrel::Events::BaseEvent(key)); }

    void Heard(const Ostrel::Events::IEvent& event) {
        std::string line = event.GetEventType();
        if (auto* block = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction*>(&event))
            line += std::string(block->blocked ? " true " : " false ") + block->source;
        posted.push_back(line);
    }

    Platform::GameObject* viewport = nullptr;
    LobbyChromeScene::Parts parts;
    std::vector<std::string> posted;
};

} // namespace ChromeTests
