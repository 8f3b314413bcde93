#pragma once
// The customer-support service's help-centre stand-in: the component its template makes, which
// initialises itself from its first frame as its script says (HelpCentreScript, taken when the
// component is made) and opens the help centre's view when asked. The view is the service's own
// screen; here an open is recorded with what it was given.
//
// Every call is recorded in order (SdkRecorder, outbox "help-centre-outbox.jsonl"); the view's
// options hold the player's details and go to the outbox only, never to a log line.
//
// Threads: the component lives on the main thread. With the thread clock the initialisation
// ends on a thread of the component's own; InitialisationStatus may be read from any thread.
// Destruction stops and joins that thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/sdk/HelpCentreScript.h"
#include "platform/sdk/SdkRecorder.h"

namespace Platform {
class Engine;
}

namespace Platform::Sdk {

struct HelpCentreViewOptions {
    // Who asks, as name and value pairs in order; tickets raised from the view carry them.
    std::vector<std::pair<std::string, std::string>> identity;
};

class HelpCentre : public Component {
public:
    static constexpr const char* TEMPLATE_NAME = "HelpCentre";
    // The service's template: one object carrying the component.
    static void RegisterTemplate(Engine& engine);

    HelpCentre();
    ~HelpCentre() override;

    HelpCentreStatus InitialisationStatus() const { return status_.load(); }
    // Shows the help centre's view; false, and nothing shown, before the initialisation has
    // succeeded. The call is recorded either way.
    bool OpenHelpCentre(const HelpCentreViewOptions& options);
    int ViewsOpened() const { return viewsOpened_; }
    const HelpCentreScript& UsedScript() const { return script_; }

    std::string Describe() const override;

    // The behaviour of components made from now on.
    static void SetScript(HelpCentreScript script);
    static HelpCentreScript Script();
    static SdkRecorder& Recorder();
    // The default script and no recorded calls (the outbox file stays).
    static void Reset();

protected:
    void OnSceneStart() override;
    void OnFrame(float dt) override;
    void OnDestroyed() override;

private:
    void StopWorker();

    HelpCentreScript script_;
    std::atomic<HelpCentreStatus> status_{HelpCentreStatus::NotInitialised};
    double startedAt_ = 0;
    int viewsOpened_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Platform::Sdk
