/*
 * Exercises the application's root component: which instance counts as the root, how actions reach
 * the main thread, how start-up runs its initialisers, and how native commands find their
 * listeners. Each test starts from a root created in a loaded scene. Work queued on that root
 * waits until the engine advances a frame, so tests call Frames before looking at results.
 * Failures in queued actions and native commands go to the log, while failures in Initialize and
 * inline actions reach the caller.
 */
#include "framework/core/OstrelManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/InitializerRegistry.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/sdk/CrashReporting.h"
#include "support/EngineFixture.h"

namespace Ostrel::Core {
namespace {

using namespace std::chrono_literals;
using Platform::GameObject;
using Platform::Log::Capture;
using Platform::Log::Level;

class RootTest : public TestSupport::EngineFixture {
protected:
    // The first scene is loaded and a frame passes before the root is made. Scene 1 is there for
    // tests that load another scene over it.
    void SetUp() override {
        engine.RegisterScene(0, "Boot", [] {});
        engine.RegisterScene(1, "Lobby", [] {});
        engine.LoadScene(0);
        Frames(1);
        root = GameObject::Create("OstrelManager")->AddComponent<OstrelManager>();
    }
    OstrelManager* root = nullptr;
    // Collects log entries during the test, so tests can count them or demand that there are none.
    Capture log;
};

TEST_F(RootTest, TheFirstRootIsTheInstanceAndSurvivesSceneLoads) {
    // No frame has passed since SetUp added the component, so the root registers itself while it
    // is being added.
    EXPECT_EQ(OstrelManager::Instance(), root);
    auto* second = GameObject::Create("Second")->AddComponent<OstrelManager>();
    EXPECT_EQ(OstrelManager::Instance(), root);
    EXPECT_FALSE(second->Object().IsPersistent()); // so the scene load below takes it away
    int ran = 0;
    // Queued before the load and run after it, which shows that the queue survives along with its
    // root.
    OstrelManager::Instance()->QueueActionOnMainThread([&] { ++ran; });
    engine.LoadScene(1);
    Frames(2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(OstrelManager::Instance(), root);
    EXPECT_TRUE(root->Object().IsPersistent());
}

TEST_F(RootTest, ASecondRootIsNeitherTheInstanceNorDestroyed) {
    auto* second = GameObject::Create("Second")->AddComponent<OstrelManager>();
    // A weak handle can be asked about the object even if it has been destroyed, where the plain
    // pointer could not be used.
    Platform::Weak<GameObject> handle(&second->Object());
    Frames(3);
    EXPECT_FALSE(handle.IsGone());
    EXPECT_NE(OstrelManager::Instance(), second);
}

TEST_F(RootTest, RunOrQueueRunsInlineOnTheMainThreadAndOnlyQueuesElsewhere) {
    bool ran = false;
    root->RunOrQueueActionOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    // Run inline, the action's exception comes straight back to the caller instead of being
    // logged.
    EXPECT_THROW(root->RunOrQueueActionOnMainThread([] { throw std::runtime_error("inline"); }), std::runtime_error);

    std::atomic<bool> fromWorker{false};
    std::thread worker([&] { root->RunOrQueueActionOnMainThread([&] { fromWorker = true; }); });
    worker.join();
    // The worker has finished, yet its action has not run: from another thread it is only queued,
    // and the next frame runs it.
    EXPECT_FALSE(fromWorker);
    Frames(1);
    EXPECT_TRUE(fromWorker);
}

// A worker that hands actions over while the root goes away never reaches a destroyed root: each
// hand-over either lands in the live root's queue or is refused once the root is gone.
TEST_F(RootTest, AWorkerHandingOverWhileTheRootIsDestroyedIsRefusedAfterwards) {
    std::atomic<bool> started{false};
    // Posts until it is refused. The refusal is the loop's only exit, so a root that kept
    // accepting after its destruction would make the wait below time out.
    auto worker = std::async(std::launch::async, [&] {
        int handed = 0;
        while (OstrelManager::PostToMainThread([] {})) {
            ++handed;
            started = true;
        }
        return handed;
    });
    while (!started) std::this_thread::yield();
    // Destroyed only after the worker has had at least one action accepted, which is why its count
    // must be above zero.
    root->Object().Destroy();
    Frames(1);
    ASSERT_EQ(worker.wait_for(10s), std::future_status::ready);
    EXPECT_GT(worker.get(), 0);
    EXPECT_EQ(OstrelManager::Instance(), nullptr);
    // Even on the main thread, with permission to run at once, an action is refused when there is
    // no root.
    EXPECT_FALSE(OstrelManager::PostToMainThread([] {}, true));
}

// With true as second argument the action runs before the call returns. Without it the action
// waits for the next frame, even though the caller is already on the main thread.
TEST_F(RootTest, PostToMainThreadRunsHereOnlyWhenAskedOnTheMainThread) {
    int ran = 0;
    EXPECT_TRUE(OstrelManager::PostToMainThread([&] { ++ran; }, true));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(OstrelManager::PostToMainThread([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    Frames(1);
    EXPECT_EQ(ran, 2);
}

TEST_F(RootTest, AFailingQueuedActionIsLoggedOnceAndTheOthersRun) {
    std::vector<int> ran;
    root->QueueActionOnMainThread([&] { ran.push_back(1); });
    // Placed between two good actions to show that the one after it still runs.
    root->QueueActionOnMainThread([] { throw std::runtime_error("queued action failed"); });
    root->QueueActionOnMainThread([&] { ran.push_back(3); });
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Messages(Level::Exception), (std::vector<std::string>{"queued action failed"}));
    Frames(1);
    // A second frame adds nothing, so the actions left the queue when they ran, the failing one
    // included.
    EXPECT_EQ(ran.size(), 2u);
}

// An action that queues itself again therefore runs once per frame and can't hold up the current
// one.
TEST_F(RootTest, AnActionQueuedByAnActionRunsInTheNextFrame) {
    std::vector<long long> frames;
    root->QueueActionOnMainThread([&] {
        frames.push_back(engine.FrameCount());
        root->QueueActionOnMainThread([&] { frames.push_back(engine.FrameCount()); });
    });
    Frames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

// Records its call, the configuration it was given and whether the root already counted as
// initialized.
struct FirstInit {
    // Initialize is static and can't reach a test's locals, so the test must point this at its own
    // list before initialising. SecondInit writes to the same list.
    static inline std::vector<std::string>* calls = nullptr;
    static void Initialize(const Config& c) { calls->push_back("Quillmere:" + c.GameHubServer + ":" + (OstrelManager::IsInitialized() ? "late" : "early")); }
};
struct SecondInit {
    static void Initialize(const Config& c) { FirstInit::calls->push_back("Adjust:" + c.GameHubServer); }
};
struct FailingInit {
    static void Initialize(const Config&) { throw std::runtime_error("initialiser failed"); }
};

TEST_F(RootTest, InitializeStartsReportingRunsTheJoinedInitialisersInOrderThenIsInitialized) {
    std::vector<std::string> calls;
    FirstInit::calls = &calls;
    // Joined in the opposite order to the fixed list, to show the list decides.
    InitializerRegistration<SecondInit> adjust("Ostrel.Plugins.AdjustInit");
    InitializerRegistration<FirstInit> quillmere("Ostrel.Plugins.QuillmereAnalyticsInit");
    Config config;
    config.GameHubServer = "http://hub/";
    EXPECT_FALSE(OstrelManager::IsInitialized());
    root->Initialize(config);
    EXPECT_TRUE(OstrelManager::IsInitialized());
    // The word early shows that IsInitialized is still false while the initialisers run, and turns
    // true only after them.
    EXPECT_EQ(calls, (std::vector<std::string>{"Quillmere:http://hub/:early", "Adjust:http://hub/"}));
    EXPECT_TRUE(log.Entries().empty()); // the absent Kochava and AppLovin types are skipped silently

    auto* reporting = Platform::Sdk::CrashReporting::Current();
    // Nothing in the test created the reporting component, so Initialize must have done so.
    ASSERT_NE(reporting, nullptr);
    EXPECT_TRUE(reporting->Initialized());
    EXPECT_EQ(reporting->Settings(), (Platform::Sdk::CrashReportingSettings{true, true, false}));
    EXPECT_TRUE(reporting->UnhandledErrorReportingEnabled());
    EXPECT_FALSE(reporting->HasAttachmentsCallback());
    EXPECT_TRUE(reporting->Object().IsPersistent());
}

// The refusal comes before anything is replaced or started again: the first address stays and
// crash reporting is initialised just once.
TEST_F(RootTest, ASecondInitializeFailsAndKeepsTheFirstConfiguration) {
    Config first, second;
    first.GameHubServer = "http://first/";
    second.GameHubServer = "http://second/";
    root->Initialize(first);
    try {
        root->Initialize(second);
        FAIL() << "second Initialize did not fail";
    } catch (const Exceptions::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Ostrel has already been initialized");
    }
    EXPECT_EQ(OstrelManager::Instance()->Config().GameHubServer, "http://first/");
    EXPECT_EQ(Platform::Sdk::CrashReporting::Current()->InitializeCount(), 1);
}

// The exception leaves Initialize, so the caller learns of it and the root does not count as
// ready.
TEST_F(RootTest, AFailingInitialiserStopsBeforeInitialized) {
    InitializerRegistration<FailingInit> adjust("Ostrel.Plugins.AdjustInit");
    EXPECT_THROW(root->Initialize(Config{}), std::runtime_error);
    EXPECT_FALSE(OstrelManager::IsInitialized());
}

TEST_F(RootTest, PauseReachesSubscribersAndMemoryWarningsAreLogged) {
    std::vector<bool> pauses;
    // The handler is kept in a variable because the same one is needed again to remove it.
    ApplicationPauseDelegate::Handler onPause([&](bool p) { pauses.push_back(p); });
    root->OnApplicationPauseEvent.Add(onPause);
    engine.SetPaused(true);
    engine.SetPaused(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    root->OnApplicationPauseEvent.Remove(onPause);
    engine.SetPaused(true);
    // The count stays at two: a removed handler hears nothing of the third change.
    EXPECT_EQ(pauses.size(), 2u);

    int warnings = 0;
    root->OnLowMemoryWarning.Add(MemoryWarningDelegate::Handler([&] { ++warnings; }));
    root->HandleMemoryWarning();
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(log.Messages(Level::Warning), (std::vector<std::string>{"Memory warning received."}));
}

// Writes each call as its name and the compact JSON of the arguments, such as a:[1,"a"]. A failing
// listener records its call before it throws, so the call is still visible.
struct CommandListener {
    std::vector<std::string>* calls;
    std::string name;
    bool fail = false;
    void On(const nlohmann::json& args) {
        calls->push_back(name + ":" + args.dump());
        if (fail) throw std::runtime_error("listener failed");
    }
};

// A command text with the listener calls it must cause, in order, and the number of exceptions it
// must log.
struct CommandCase {
    const char* name;
    const char* command;
    std::vector<std::string> calls;
    size_t exceptions;
};

class NativeCommandTest : public RootTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(NativeCommandTest, RoutesByNameAndLogsEveryFailureOnce) {
    std::vector<std::string> calls;
    CommandListener a{&calls, "a"}, b{&calls, "b"}, bad{&calls, "bad", true};
    // Name x has two good listeners. Name fails has a throwing one ahead of a good one.
    root->RegisterNativeToEngineCommandHandler("x", {&a, &CommandListener::On});
    root->RegisterNativeToEngineCommandHandler("x", {&b, &CommandListener::On});
    root->RegisterNativeToEngineCommandHandler("fails", {&bad, &CommandListener::On});
    root->RegisterNativeToEngineCommandHandler("fails", {&a, &CommandListener::On});
    // Whatever is wrong with the text or a listener, nothing may be thrown back to the native
    // side.
    EXPECT_NO_THROW(root->NativeToEngineExecute(GetParam().command));
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(log.Messages(Level::Exception).size(), GetParam().exceptions);
    // The total equals the number of exceptions, so no warning or other entry is logged besides
    // them.
    EXPECT_EQ(log.Entries().size(), GetParam().exceptions);
}

// Null args are passed on as they are, but leaving args out is an error. A name without listeners
// is ignored silently. In the last case the list holds only bad:[], so a throwing listener keeps
// the later ones for that command from being called.
INSTANTIATE_TEST_SUITE_P(Commands, NativeCommandTest, ::testing::Values(
    CommandCase{"TwoListenersInOrder", R"({"cmd":"x","args":[1,"a"]})", {R"(a:[1,"a"])", R"(b:[1,"a"])"}, 0},
    CommandCase{"NullArgs", R"({"cmd":"x","args":null})", {"a:null", "b:null"}, 0},
    CommandCase{"UnregisteredName", R"({"cmd":"nobody","args":[]})", {}, 0},
    CommandCase{"NotJson", R"(not json)", {}, 1},
    CommandCase{"NotAnObject", R"([1,2])", {}, 1},
    CommandCase{"NoCmd", R"({"args":[]})", {}, 1},
    CommandCase{"NoArgs", R"({"cmd":"x"})", {}, 1},
    CommandCase{"CmdNotText", R"({"cmd":7,"args":[]})", {}, 1},
    CommandCase{"ArgsNotList", R"({"cmd":"x","args":"a"})", {}, 1},
    CommandCase{"ListenerFails", R"({"cmd":"fails","args":[]})", {"bad:[]"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RootTest, UnregisteringATwiceRegisteredListenerRemovesOneRegistration) {
    std::vector<std::string> calls;
    CommandListener a{&calls, "a"};
    root->RegisterNativeToEngineCommandHandler("x", {&a, &CommandListener::On});
    root->RegisterNativeToEngineCommandHandler("x", {&a, &CommandListener::On});
    root->UnregisterNativeToEngineCommandHandler("x", {&a, &CommandListener::On});
    // Removing from a name that was not registered does nothing, and the empty log at the end
    // shows it isn't reported either.
    root->UnregisterNativeToEngineCommandHandler("unknown", {&a, &CommandListener::On});
    root->NativeToEngineExecute(R"({"cmd":"x","args":[]})");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:[]"}));
    // Takes away the second registration, so the next command finds no listener and the count
    // stays at one.
    root->UnregisterNativeToEngineCommandHandler("x", {&a, &CommandListener::On});
    root->NativeToEngineExecute(R"({"cmd":"x","args":[]})");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
} // namespace Ostrel::Core
