/*
 * Runs the framework root: boot set-up, the main-thread queue, pause and memory notices, and
 * native commands. OnCreated publishes the first root in g_instance, and Initialize then stores
 * the configuration, starts crash reporting and runs the registered initialisers. Other threads
 * hand in work through the queue, which OnFrame drains. g_lifetime orders PostToMainThread against
 * the destructor, so a hand-over either completes before the root is cleared or finds no root.
 */
#include "framework/core/OstrelManager.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include <nlohmann/json.hpp>

#include "framework/core/InitializerRegistry.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"
#include "platform/sdk/CrashReporting.h"

namespace Ostrel::Core {
namespace {

std::atomic<OstrelManager*> g_instance{nullptr};
std::atomic<bool> g_initialized{false};
// Held shared while another thread hands an action to the instance, exclusively while the
// instance is cleared, so a hand-over never reaches a root being destroyed.
std::shared_mutex g_lifetime;

// Looked up in this order; a name that no type registered is skipped without a message.
constexpr std::array<const char*, 4> kInitializerTypeNames{
    "Ostrel.Plugins.QuillmereAnalyticsInit",
    "Ostrel.Plugins.KochavaInit",
    "Ostrel.Plugins.AdjustInit",
    "Ostrel.Plugins.AppLovinInit",
};

} // namespace

OstrelManager* OstrelManager::Instance() { return g_instance.load(std::memory_order_acquire); }

bool OstrelManager::IsInitialized() { return g_initialized.load(std::memory_order_acquire); }

// The root lives as long as its engine; only the engine's teardown (the end of the process, or of
// a test) destroys it, and then nothing may reach it any more.
OstrelManager::~OstrelManager() {
    std::unique_lock lock(g_lifetime);
    OstrelManager* self = this;
    // The exchange succeeds only for the published root. Destroying a second root leaves both
    // g_instance and g_initialized as they are.
    if (g_instance.compare_exchange_strong(self, nullptr)) g_initialized = false;
}

bool OstrelManager::PostToMainThread(Threading::Action action, bool runHere) {
    // Taken before g_instance is read and held until the action is queued; otherwise the root
    // could be destroyed between the two steps.
    std::shared_lock lock(g_lifetime);
    OstrelManager* root = g_instance.load(std::memory_order_acquire);
    if (!root) return false;
    if (runHere && std::this_thread::get_id() == root->mainThread_.load()) {
        // Only the main thread destroys the root, so it stays alive without the lock, and the
        // action may itself reach the root.
        lock.unlock();
        // An empty action throws here, in the caller's own call. An exception from the action
        // itself also reaches the caller.
        if (!action) throw std::bad_function_call();
        action();
        return true;
    }
    root->QueueActionOnMainThread(std::move(action));
    return true;
}

void OstrelManager::OnCreated() {
    OstrelManager* none = nullptr;
    // Only the first root wins the exchange and is kept across scene loads; a later one does not
    // replace it.
    if (g_instance.compare_exchange_strong(none, this, std::memory_order_acq_rel)) Object().DontDestroyOnLoad();
    // The field already holds the constructing thread's id from its initialiser, so a thread that
    // sees the root before this line still reads a real id.
    mainThread_ = std::this_thread::get_id();
}

void OstrelManager::Initialize(const Ostrel::Core::Config& config) {
    if (IsInitialized()) throw Exceptions::InvalidOperationException("Ostrel has already been initialized");
    // Copied before the initialisers run, since they are handed config_ and not the caller's
    // object.
    config_ = config;
    StartCrashReporting();
    RunInitializers();
    // Set last, so IsInitialized answers false while the initialisers run and stays false if one
    // of them throws.
    g_initialized = true;
}

void OstrelManager::StartCrashReporting() {
    auto* object = Platform::GameObject::Create("CrashReporting");
    object->DontDestroyOnLoad();
    auto* service = object->AddComponent<Platform::Sdk::CrashReporting>();
    Platform::Sdk::CrashReportingSettings settings;
    settings.usageAnalytics = true;
    settings.crashReports = true;
    settings.inAppDistribution = false;
    service->Initialize(settings);
    service->EnableUnhandledErrorReporting();
}

void OstrelManager::RunInitializers() {
    // Find returns a copy and releases the registry's lock, so an initialiser may itself use the
    // registry. An exception from one ends the loop and leaves Initialize, and the names after it
    // are not run.
    for (const char* name : kInitializerTypeNames)
        if (auto initialize = InitializerRegistry::Find(name)) (*initialize)(config_);
}

void OstrelManager::QueueActionOnMainThread(Threading::Action action) {
    mainThreadActions_.Enqueue(std::move(action));
}

void OstrelManager::RunOrQueueActionOnMainThread(Threading::Action action) {
    if (std::this_thread::get_id() == mainThread_.load()) {
        if (!action) throw std::bad_function_call();
        action();
    } else {
        QueueActionOnMainThread(std::move(action));
    }
}

void OstrelManager::DrainMainThreadQueue() {
    mainThreadActions_.Drain([](const std::exception_ptr& error) { Platform::Log::Exception(error); });
}

void OstrelManager::OnFrame(float) { DrainMainThreadQueue(); }

void OstrelManager::OnPauseChanged(bool paused) { OnPlatformPause(paused); }

void OstrelManager::OnPlatformPause(bool isPaused) {
    if (OnApplicationPauseEvent.HasSubscribers()) OnApplicationPauseEvent.Raise(isPaused);
}

void OstrelManager::HandleMemoryWarning() {
    Platform::Log::Warning("Memory warning received.");
    if (OnLowMemoryWarning.HasSubscribers()) OnLowMemoryWarning.Raise();
}

// Equal listeners are not merged: one registered twice is called twice per command and takes two
// removals to be gone.
void OstrelManager::RegisterNativeToEngineCommandHandler(std::string_view name, const NativeCommandListener& listener) {
    // The map compares with std::less<>, so this look-up needs no temporary string; one is built
    // only for a new name.
    auto it = nativeToEngineCommandListeners_.find(name);
    if (it == nativeToEngineCommandListeners_.end())
        it = nativeToEngineCommandListeners_.emplace(std::string(name), std::vector<NativeToEngineCommandListener>{}).first;
    it->second.push_back(NativeToEngineCommandListener{listener, 0});
}

void OstrelManager::UnregisterNativeToEngineCommandHandler(std::string_view name,
                                                           const NativeCommandListener& listener) {
    auto it = nativeToEngineCommandListeners_.find(name);
    if (it == nativeToEngineCommandListeners_.end()) return;
    auto& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry)
        if (entry->Listener == listener) {
            // The erase invalidates the loop's iterator, so the function must return without
            // another step.
            list.erase(entry);
            return;
        }
}

void OstrelManager::NativeToEngineExecute(std::string_view command) {
    try {
        std::string fault;
        auto document = Platform::Json::TryParse(command, &fault);
        if (!document) throw Exceptions::InvalidDataException("native command is not valid JSON (" + fault + ")");
        const nlohmann::json& parsed = *document;
        if (!parsed.is_object()) throw Exceptions::InvalidDataException("native command is not a JSON object");
        auto cmd = parsed.find("cmd");
        if (cmd == parsed.end() || !cmd->is_string())
            throw Exceptions::InvalidDataException("native command has no \"cmd\" text");
        auto args = parsed.find("args");
        // The member must be present, but it may be null: {"cmd":"x","args":null} reaches the
        // listeners, {"cmd":"x"} is refused.
        if (args == parsed.end() || !(args->is_array() || args->is_null()))
            throw Exceptions::InvalidDataException("native command has no \"args\" list");
        auto it = nativeToEngineCommandListeners_.find(cmd->get_ref<const std::string&>());
        // A command that nobody registered for is dropped without a log entry.
        if (it == nativeToEngineCommandListeners_.end()) return;
        // A listener may change the registrations; this call keeps the list it began with.
        const std::vector<NativeToEngineCommandListener> listeners = it->second;
        for (const auto& entry : listeners) {
            if (!entry.Listener) throw std::bad_function_call();
            // args points into document, which ends with this call, so a listener that needs the
            // value later must keep its own copy.
            entry.Listener(*args);
        }
    } catch (...) {
        // When a listener throws, those before it have already run and those after it are skipped.
        Logging::OstrelLogger::Exception(std::current_exception());
    }
}

} // namespace Ostrel::Core
