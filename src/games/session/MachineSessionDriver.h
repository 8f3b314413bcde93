#pragma once
// The scene object that keeps the machine session of the running app: it makes the session
// with the app's hands and advances its delays each frame.
#include <memory>

#include "games/session/MachineManager.h"
#include "platform/engine/Component.h"

class MachineSessionDriver final : public Platform::Component {
public:
    void OnCreated() override { session_ = std::make_unique<MachineManager>(MachineManager::PlatformHands()); }
    void OnFrame(float dt) override {
        if (session_) session_->Tick(dt);
    }
    void OnDestroyed() override { session_.reset(); }
    MachineManager* Session() const { return session_.get(); }

private:
    std::unique_ptr<MachineManager> session_;
};
