/*
 * Plays out a scripted initialisation on a component and accepts open requests only once it has
 * succeeded. Each component copies the shared script when constructed, so a later SetScript does
 * not touch it. OnSceneStart starts the clock; the outcome is then stored by OnFrame or by a
 * worker thread, depending on the script's clock, which is why status_ is atomic.
 */
#include "platform/sdk/HelpCentre.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Platform::Sdk {
namespace {

std::mutex& ScriptMutex() {
    static std::mutex mutex;
    return mutex;
}

HelpCentreScript& CurrentScript() {
    static HelpCentreScript script;
    return script;
}

} // namespace

void HelpCentre::RegisterTemplate(Engine& engine) {
    engine.RegisterTemplate(TEMPLATE_NAME, [](GameObject* parent) {
        GameObject* object = GameObject::Create(TEMPLATE_NAME, parent);
        object->AddComponent<HelpCentre>();
        return object;
    });
}

HelpCentre::HelpCentre() : script_(Script()) {}

HelpCentre::~HelpCentre() { StopWorker(); }

void HelpCentre::OnSceneStart() {
    status_.store(HelpCentreStatus::InProgress);
    Recorder().Record("Initialise");
    startedAt_ = Time::RealTimeSinceStart();
    if (script_.clock != HelpCentreClock::Thread) return;
    worker_ = std::thread([this, outcome = script_.outcome, seconds = script_.initialisationSeconds] {
        std::unique_lock lock(mutex_);
        auto stop = [this] { return stopping_; };
        if (outcome) {
            // wait_for returns the predicate's value, so false means the whole time passed without
            // a stop. With 0.5 seconds scripted and a stop after 0.2, the status stays in
            // progress.
            if (!wake_.wait_for(lock, std::chrono::duration<double>(seconds), stop)) status_.store(*outcome);
        } else {
            wake_.wait(lock, stop);
        }
    });
}

void HelpCentre::OnFrame(float) {
    if (script_.clock != HelpCentreClock::Engine || !script_.outcome) return;
    if (status_.load() != HelpCentreStatus::InProgress) return;
    // Started at 10.0 with 0.5 scripted, the status changes in the first frame at 10.5 or later.
    if (Time::RealTimeSinceStart() - startedAt_ >= script_.initialisationSeconds) status_.store(*script_.outcome);
}

void HelpCentre::OnDestroyed() { StopWorker(); }

// The flag is set under the mutex so the worker cannot miss the wake between testing it and
// sleeping. The lock is released before the join, as the worker must retake it to leave its wait.
// A second call finds nothing joinable.
void HelpCentre::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

bool HelpCentre::OpenHelpCentre(const HelpCentreViewOptions& options) {
    nlohmann::ordered_json identity = nlohmann::ordered_json::object();
    for (const auto& [name, value] : options.identity) identity[name] = value;
    Recorder().Record("OpenHelpCentre", nlohmann::ordered_json::array({identity}));
    if (status_.load() != HelpCentreStatus::Initialised) return false;
    ++viewsOpened_;
    return true;
}

std::string HelpCentre::Describe() const {
    return std::string(ToString(status_.load())) + ", views opened: " + std::to_string(viewsOpened_);
}

void HelpCentre::SetScript(HelpCentreScript script) {
    std::lock_guard lock(ScriptMutex());
    CurrentScript() = std::move(script);
}

HelpCentreScript HelpCentre::Script() {
    std::lock_guard lock(ScriptMutex());
    return CurrentScript();
}

SdkRecorder& HelpCentre::Recorder() {
    static SdkRecorder recorder("help-centre-outbox.jsonl");
    return recorder;
}

void HelpCentre::Reset() {
    SetScript({});
    Recorder().Clear();
}

} // namespace Platform::Sdk
