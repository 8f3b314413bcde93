#pragma once
// The framework root: the first scene object of the app. It holds the configuration asset,
// starts the crash reporting service and the outside-service initialisers at boot, owns the
// main-thread queue, forwards pause notices and routes native commands.
//
// Threads:
// - QueueActionOnMainThread and RunOrQueueActionOnMainThread may be called from any thread;
//   queued actions run on the main thread (the thread that created the root) in the root's
//   frame hook, in the order they were queued.
// - Adding and removing subscribers of the four notifications is safe from any thread; the
//   notifications are raised on the main thread.
// - Everything else (Initialize, the native command channel, the hooks) is main thread only.
#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/Config.h"
#include "framework/core/Delegate.h"
#include "framework/core/Signal.h"
#include "framework/threading/Action.h"
#include "framework/threading/DoubleBufferedActionQueue.h"
#include "platform/engine/Component.h"

namespace Ostrel::Core {

using ApplicationPauseDelegate = Signal<bool>;
using MemoryWarningDelegate = Signal<>;
using DeepLinkDelegate = Signal<const std::string&>;

// A native command's listener takes the command's "args": a JSON array, or null when the
// command sent null.
using NativeCommandListener = Delegate<void(const nlohmann::json& args)>;

struct NativeToEngineCommandListener {
    NativeCommandListener Listener;
    int Options = 0;
};

class OstrelManager : public Platform::Component {
public:
    // The first root created, or null before one exists.
    static OstrelManager* Instance();
    static bool IsInitialized();

    // Boot-time set-up, once. A second call throws InvalidOperationException
    // "Ostrel has already been initialized" and changes nothing.
    void Initialize(const Ostrel::Core::Config& config);
    const Ostrel::Core::Config& Config() const { return config_; }

    // For threads that may outlive the root: hands the action to the live root (queued, or with
    // runHere run now when called on the main thread) and answers false when no root is alive.
    // Safe while the root is being destroyed on the main thread.
    static bool PostToMainThread(Threading::Action action, bool runHere = false);

    void QueueActionOnMainThread(Threading::Action action);
    // On the main thread the action runs now and its error reaches the caller; elsewhere it is
    // queued.
    void RunOrQueueActionOnMainThread(Threading::Action action);

    // The per-frame drain: actions queued before it began run now; a failing one is logged as
    // an exception and the next still runs; actions queued meanwhile wait for the next frame.
    void DrainMainThreadQueue();

    ApplicationPauseDelegate OnApplicationPauseEvent;
    ApplicationPauseDelegate OnApplicationResumeEvent; // never raised: resume is a pause(false)
    MemoryWarningDelegate OnLowMemoryWarning;
    DeepLinkDelegate OnDeepLink; // never raised: deep links take their own road

    void OnPlatformPause(bool isPaused);
    void HandleMemoryWarning();

    void RegisterNativeToEngineCommandHandler(std::string_view name, const NativeCommandListener& listener);
    // Removes the first registration equal to the listener; the name's list stays.
    void UnregisterNativeToEngineCommandHandler(std::string_view name, const NativeCommandListener& listener);
    // Runs {"cmd":name,"args":[...]} through the listeners of the name, in registration order.
    // Any failure is logged once and ends the call; nothing passes out.
    void NativeToEngineExecute(std::string_view command);

    ~OstrelManager() override;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnPauseChanged(bool paused) override;

private:
    void StartCrashReporting();
    void RunInitializers();

    Ostrel::Core::Config config_;
    Threading::DoubleBufferedActionQueue mainThreadActions_;
    std::atomic<std::thread::id> mainThread_{std::this_thread::get_id()};
    std::map<std::string, std::vector<NativeToEngineCommandListener>, std::less<>> nativeToEngineCommandListeners_;
};

} // namespace Ostrel::Core
