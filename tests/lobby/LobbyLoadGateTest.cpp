// The lobby load gate against the simulator: the title dialog stays up with "Loading assets"
// until the lobby's first icons, the tutorial's art, the remaining icons (for a player who has
// seen the tutorial) and the live socket are in, then closes by itself; every wait is bounded.
// Also the controller's side of a game's life and the return to the lobby.
#include <gtest/gtest.h>

#include <algorithm>

#include "LobbyFixture.h"
#include "events/app/DailySpinCompleteEvent.h"
#include "events/games/GameLoadEvent.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "lobby/LoyaltyLink.h"
#include "lobby/chrome/BottomBarManager.h"
#include "platform/device/Permissions.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/socket/SocketIoManager.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/dialogs/WebGameHost.h"
#include "ui/profile/ProfileLinks.h"

using namespace LobbyTests;
using KeyValueStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;
using Morrowgate::KestroCasino::FTUEAssetsLoadedEvent;
using Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::ToggleBlockInteraction;
using Ostrel::Events::EventDispatcher;

namespace {

// The load conditions that arrive as events. The socket connection is a further condition, but it
// is read from the socket's state and so has a test of its own.
enum class Condition { InitialIcons, MainLobbyIcons, TutorialBundles, RemainingIcons };
// Late: it arrives after a while. Failing: its stage reports false. Missing: it never comes.
enum class Arrival { Late, Failing, Missing };

// Passing false sends the stage's report that it failed; it is not the same as sending nothing.
// The gate hears of each condition only through its own event type.
void Post(Condition condition, bool loaded) {
    switch (condition) {
    case Condition::InitialIcons: EventDispatcher::TriggerEvent(InitialMachineIconsLoadedEvent(loaded)); break;
    case Condition::MainLobbyIcons: EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(loaded)); break;
    case Condition::TutorialBundles: EventDispatcher::TriggerEvent(FTUEAssetsLoadedEvent(loaded)); break;
    case Condition::RemainingIcons: EventDispatcher::TriggerEvent(RemainingMachineIconsLoadedEvent(loaded)); break;
    }
}

// Adds to the base fixture a second log, the steps, for the order of events during a load and a
// return home. Permissions and the registered game host outlive a single test, so permissions are
// reset at both ends and the host is cleared at the end.
class LobbyLoadGateTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        EventDispatcher::AddListener("BLOCK_INTERACTION", recorder_);
        EventDispatcher::AddListener("DAILY_SPIN_COMPLETE", recorder_);
        EventDispatcher::AddListener("USER_PROFILE_PIC_LOADED", recorder_);
        Platform::Device::ResetPermissionsForTests();
    }
    void TearDown() override {
        EventDispatcher::RemoveListener("BLOCK_INTERACTION", recorder_);
        EventDispatcher::RemoveListener("DAILY_SPIN_COMPLETE", recorder_);
        EventDispatcher::RemoveListener("USER_PROFILE_PIC_LOADED", recorder_);
        Platform::Device::ResetPermissionsForTests();
        Morrowgate::KestroCasino::WebGameHost::Register(nullptr);
        LobbyFixture::TearDown();
    }

    using SocketState = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;
    // Reads as not connected while there is no application object or socket yet, so it can be
    // polled from the very start of a sign-in.
    bool SocketConnected() const { return app && app->SocketIo() && app->SocketIo()->SocketState() == SocketState::CONNECTED; }

    // A new guest signed in, the socket connected and this player's data loaded; the gate waits.
    void SignedInNewGuest(double waitBound) {
        StartLobby();
        // Set before any frame runs: the controller's scene start comes on the next frame, so the
        // whole load uses this bound.
        lobby->lobbyLoadWaitSeconds = waitBound;
        AcceptTerms();
        ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") == 1; }));
        // The status leaves Waiting once this player's own data is in. From then on it is settled
        // whether the gate needs the remaining icons.
        ASSERT_TRUE(RunUntil([&] { return lobby->GetTutorialStatus() != LobbyManager::TutorialStatus::Waiting; }));
        ASSERT_TRUE(RunUntil([&] { return SocketConnected(); }));
    }
    // Checks both the popup scene and the controller's own record, which could otherwise disagree
    // about whether the title is closed.
    bool TitleGone() const { return Dialog(DialogName::TITLE) == nullptr && !lobby->IsTitleDialogShowing(); }
    bool LoggedMissing(const std::string& what) const {
        for (const auto& line : LogLines())
            if (line.find("the lobby opens without") != std::string::npos && line.find(what) != std::string::npos)
                return true;
        return false;
    }

    // Leaves out the socket, which cannot be posted; callers have it connected already through
    // SignedInNewGuest.
    void PostEveryAsset() {
        for (auto condition : {Condition::InitialIcons, Condition::MainLobbyIcons, Condition::TutorialBundles,
                               Condition::RemainingIcons})
            Post(condition, true);
    }
    // Counts requests for this one permission, whatever the answer was, so a repeated request
    // shows up as 2.
    int NotificationRequests() const {
        const auto requested = Platform::Device::RequestedPermissions();
        return static_cast<int>(std::count(requested.begin(), requested.end(), LobbyManager::kNotificationPermission));
    }

    std::vector<std::string> steps;
    BottomBarManager* bar = nullptr;

private:
    // Builds entries such as "BLOCK_INTERACTION false ReturnToLobby (bar hidden)". The bar's state
    // is read while the event is being delivered, which lets a test tell whether the bar changed
    // before or after it. With no bar set the suffix is left out and entries are the bare event
    // text.
    void Record(const Ostrel::Events::IEvent& event) {
        std::string entry = event.GetEventType();
        if (auto* block = dynamic_cast<const ToggleBlockInteraction*>(&event))
            entry += std::string(block->blocked ? " true " : " false ") + block->source;
        if (bar) entry += bar->Object().ActiveSelf() ? " (bar shown)" : " (bar hidden)";
        steps.push_back(entry);
    }
    Ostrel::Events::Callback recorder_{this, &LobbyLoadGateTest::Record};
};

// One row of the table: which condition is held back, how it then behaves, and the words the log
// must contain when the bound runs out. A late arrival uses the same words to check that nothing
// was logged.
struct GateCase {
    const char* name;
    Condition condition;
    Arrival arrival;
    const char* logged; // the condition's words in the log past the bound
};

class LobbyLoadGateConditionTest : public LobbyLoadGateTest, public ::testing::WithParamInterface<GateCase> {};

// Four conditions under three arrivals give twelve rows.
const GateCase kGateCases[] = {
    {"InitialIconsLate", Condition::InitialIcons, Arrival::Late, "initial machine icons"},
    {"InitialIconsFailing", Condition::InitialIcons, Arrival::Failing, "initial machine icons"},
    {"InitialIconsMissing", Condition::InitialIcons, Arrival::Missing, "initial machine icons"},
    {"MainLobbyIconsLate", Condition::MainLobbyIcons, Arrival::Late, "main lobby icons"},
    {"MainLobbyIconsFailing", Condition::MainLobbyIcons, Arrival::Failing, "main lobby icons"},
    {"MainLobbyIconsMissing", Condition::MainLobbyIcons, Arrival::Missing, "main lobby icons"},
    {"TutorialBundlesLate", Condition::TutorialBundles, Arrival::Late, "tutorial bundles"},
    {"TutorialBundlesFailing", Condition::TutorialBundles, Arrival::Failing, "tutorial bundles"},
    {"TutorialBundlesMissing", Condition::TutorialBundles, Arrival::Missing, "tutorial bundles"},
    {"RemainingIconsLate", Condition::RemainingIcons, Arrival::Late, "remaining machine icons"},
    {"RemainingIconsFailing", Condition::RemainingIcons, Arrival::Failing, "remaining machine icons"},
    {"RemainingIconsMissing", Condition::RemainingIcons, Arrival::Missing, "remaining machine icons"},
};

} // namespace

// Holds back a single condition, checks that the title stays, then opens the lobby by one of two
// roads. A late arrival must open it without a log line; the other two arrivals must run into the
// five-second bound and have the condition named in the log.
TEST_P(LobbyLoadGateConditionTest, TheTitleWaitsForEachConditionAndTheBoundOpensTheLobbyWithWhatItHas) {
    const auto& param = GetParam();
    // Long enough that "late" is not the bound; short enough that the table runs quickly.
    SignedInNewGuest(5);
    // A fatal assertion inside SignedInNewGuest returns only from that helper, so the test has to
    // stop itself.
    if (HasFatalFailure()) return;
    // The remaining icons only hold back a player who has seen the tutorial.
    if (param.condition == Condition::RemainingIcons) KeyValueStore::UserDataDict["data.tutorial"] = "true";
    // The condition under test is reported as not loaded and the other three as loaded. In an
    // InitialIcons row, for example, the gate has only the initial icons left to wait for.
    for (auto condition : {Condition::InitialIcons, Condition::MainLobbyIcons, Condition::TutorialBundles,
                           Condition::RemainingIcons})
        Post(condition, condition != param.condition);
    // Both posts hang on the same if through the comma operator. The later report must win: an
    // earlier success may not let the gate open after a failure.
    if (param.arrival == Arrival::Failing) Post(param.condition, true), Post(param.condition, false);

    Frames(60);
    EXPECT_FALSE(lobby->isLobbyLoaded);
    EXPECT_EQ(Status(), "Loading assets");
    EXPECT_NE(Dialog(DialogName::TITLE), nullptr) << "the title stays up while the condition is not met";

    if (param.arrival == Arrival::Late) {
        // A success after the earlier false report must still count, so a failed stage is not
        // final.
        Post(param.condition, true);
        ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 60)) << "the lobby opens once it arrives";
        EXPECT_FALSE(LoggedMissing(param.logged));
    } else {
        ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 600)) << "past the bound the lobby opens";
        EXPECT_TRUE(LoggedMissing(param.logged)) << "the unmet condition is logged";
    }
    // The loaded flag is set before the dialog has finished closing, so the closing is awaited
    // separately.
    ASSERT_TRUE(RunUntil([&] { return TitleGone(); })) << "the title dialog closes by itself";
    EXPECT_FALSE(lobby->IsTitleDialogShowing());
    ASSERT_TRUE(lobby->lastLobbyLoadSeconds.has_value());
    EXPECT_GT(*lobby->lastLobbyLoadSeconds, 1.0) << "the load time spans the wait on the engine's clock";
}

// The row's name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Conditions, LobbyLoadGateConditionTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The remaining icons are never posted here. With a bound of 60 seconds and no condition logged as
// missing, the lobby must have opened because a new player does not need them, not because time
// ran out.
TEST_F(LobbyLoadGateTest, ANewPlayerDoesNotWaitForTheRemainingIconsAndTheOfferEndsInDeepLinks) {
    SignedInNewGuest(60);
    if (HasFatalFailure()) return;
    ASSERT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Needed);
    for (auto condition : {Condition::InitialIcons, Condition::MainLobbyIcons, Condition::TutorialBundles})
        Post(condition, true);
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 60));
    ASSERT_TRUE(RunUntil([&] { return TitleGone(); }));
    EXPECT_FALSE(lobby->areRemainingIconsLoaded);
    EXPECT_FALSE(LoggedMissing("")) << "nothing was missing";
    // No tutorial art on this scene: the daily-bonus stand-in ends the flow at once.
    ASSERT_TRUE(RunUntil([&] { return Posted("MARKETING_EVENTS_ALLOWED true") == 1; }));
    // This compares whole entries, which works because no bar is set in this test and so no suffix
    // is added.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "DAILY_SPIN_COMPLETE"), 1);
    EXPECT_TRUE(RunUntil([&] { return Reported("lobby_ready"); }));
    // Extra frames give a second offer the chance to appear before the count is checked again.
    Frames(120);
    EXPECT_EQ(Posted("MARKETING_EVENTS_ALLOWED true"), 1) << "one offer per lobby load";
}

// The bound is only three seconds, since the test may have to sit through it.
TEST_F(LobbyLoadGateTest, EveryAssetInButTheSocketDownKeepsTheTitle) {
    SignedInNewGuest(3);
    if (HasFatalFailure()) return;
    app->SocketIo()->Disconnect(true);
    // The disconnect is awaited before the assets are posted; otherwise the gate could find every
    // condition met and open at once.
    ASSERT_TRUE(RunUntil([&] { return !SocketConnected(); }));
    for (auto condition : {Condition::InitialIcons, Condition::MainLobbyIcons, Condition::TutorialBundles,
                           Condition::RemainingIcons})
        Post(condition, true);
    Frames(60);
    EXPECT_FALSE(lobby->isLobbyLoaded) << "the lobby waits for the connection";
    EXPECT_NE(Dialog(DialogName::TITLE), nullptr);
    // The connection may come back by itself during the frames above. The bound and its log line
    // are expected only while it is still down; the title must close in either case.
    if (!SocketConnected()) {
        ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 600));
        EXPECT_TRUE(LoggedMissing("socket connection"));
    }
    EXPECT_TRUE(RunUntil([&] { return TitleGone(); }));
}

TEST_F(LobbyLoadGateTest, AReturnUnblocksInputShowsTheBarAfterTheHostLeftThePage) {
    // Notes the bar's state at the moment the controller calls it. Returning clears the game page
    // flag, so the second trip home below finds no page to leave.
    struct Host : Morrowgate::KestroCasino::WebGameHost {
        std::vector<std::string>* steps = nullptr;
        BottomBarManager* bar = nullptr;
        bool gamePage = true;
        std::vector<std::string> launched;
        bool IsReturnToLobbyPossible() const override { return gamePage; }
        void HideGamePage(float) override {}
        void ShowGamePage(float) override {}
        void ReturnToLobby() override {
            gamePage = false;
            steps->push_back(std::string("host return") + (bar->Object().ActiveSelf() ? " (bar shown)" : " (bar hidden)"));
        }
        bool LaunchGameFromName(const std::string& name) override {
            launched.push_back(name);
            return name == "known";
        }
    } host;
    StartLobby();
    Frames(2);
    bar = Platform::GameObject::Create("BottomBar")->AddComponent<BottomBarManager>();
    host.steps = &steps;
    host.bar = bar;
    lobby->bottomBarManager = bar;
    lobby->webviewHelper = &host;

    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::GameLoadEvent());
    EXPECT_FALSE(bar->Object().ActiveSelf()) << "a game's load hides the bar";
    // Drops whatever the game's load recorded, so the comparison covers the return alone.
    steps.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    // Both entries say the bar is hidden, which fixes the order: the host leaves its page, input
    // is unblocked, and only then is the bar shown.
    const std::vector<std::string> expected{"host return (bar hidden)", "BLOCK_INTERACTION false ReturnToLobby (bar hidden)"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(bar->Object().ActiveSelf()) << "the bar is shown after the input unblock";
    EXPECT_TRUE(Reported("lobby_screen"));

    // Home again with no game page: the host is left alone, input is still unblocked.
    steps.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::NavigationHomeEvent());
    EXPECT_EQ(steps, std::vector<std::string>{"BLOCK_INTERACTION false ReturnToLobby (bar shown)"});

    // The result is the host's own answer, and the name reaches it unchanged: "Known" is passed on
    // as well and refused there.
    EXPECT_TRUE(lobby->LoadGame("known"));
    EXPECT_FALSE(lobby->LoadGame("Known")) << "names compare exactly";
    EXPECT_EQ(host.launched, (std::vector<std::string>{"known", "Known"}));
    // The host is local to this test and the controller outlives it until the tear-down, so the
    // pointer must be cleared before the host goes out of scope.
    lobby->webviewHelper = nullptr;
    bar->Object().Destroy();
    bar = nullptr;
}

TEST_F(LobbyLoadGateTest, ALowBalanceOpensTheStoreOrSaysThereIsNone) {
    // Nothing hands this object to the controller: while it exists the controller finds it through
    // the link. Its inner scope therefore decides when there is a store, and it ends before the
    // tear-down.
    struct Store : Morrowgate::KestroCasino::StoreManagerLink {
        std::vector<std::shared_ptr<StoreDialogData>> opened;
        void OpenStore(std::shared_ptr<StoreDialogData> data) override { opened.push_back(std::move(data)); }
    };
    struct TriggerOpenStore : Ostrel::Events::BaseEvent {
        TriggerOpenStore() : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::TRIGGER_OPEN_STORE) {}
    };
    StartLobby();
    Frames(2);
    EventDispatcher::TriggerEvent(TriggerOpenStore());
    bool logged = false;
    for (const auto& line : LogLines()) logged = logged || line.find("no store to open") != std::string::npos;
    EXPECT_TRUE(logged) << "without a store the request is not dropped silently";
    {
        Store store;
        EventDispatcher::TriggerEvent(TriggerOpenStore());
        // Exactly one opening also shows that the request made without a store was not kept and
        // replayed.
        ASSERT_EQ(store.opened.size(), 1u);
        EXPECT_EQ(store.opened[0]->BiSource, "low_balance");
        EXPECT_EQ(store.opened[0]->se3, "-");
    }
}

TEST_F(LobbyLoadGateTest, ThePreviousPlayersDataDoesNotDecideWhetherTheGateWaitsForEveryIcon) {
    // Left from the player before: this new guest has never seen the tutorial.
    KeyValueStore::UserDataDict["data.tutorial"] = "true";
    // Signs in step by step because SignedInNewGuest would wait for the player's data, and here
    // the assets have to arrive before it.
    StartLobby();
    lobby->lobbyLoadWaitSeconds = 60;
    AcceptTerms();
    ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") == 1; }));
    // The assets are in while this player's data is still on its way.
    for (auto condition : {Condition::InitialIcons, Condition::MainLobbyIcons, Condition::TutorialBundles})
        Post(condition, true);
    // Were the old player's value used, the gate would wait for these icons until the bound and
    // log them as missing, which the last check rules out.
    Post(Condition::RemainingIcons, false);
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 1200))
        << "a new player does not wait for every icon; waiting for: " << ::testing::PrintToString(lobby->UnmetLoadConditions());
    EXPECT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Needed);
    EXPECT_FALSE(LoggedMissing("remaining machine icons"));
}

namespace {

// The loyalty controller as the lobby reaches it, noting where in the load each call came.
struct RecordingLoyalty : Morrowgate::KestroCasino::LobbyLoyaltyLink {
    // Called at the moment loyalty is set up, so the entry holds the title's status at that time
    // rather than at the end of the load.
    std::function<std::string()> where;
    std::vector<std::string>* steps = nullptr;
    void InitNewUser() override { steps->push_back("InitNewUser"); }
    void SetupLoyalty() override { steps->push_back("SetupLoyalty during " + where()); }
};

} // namespace

TEST_F(LobbyLoadGateTest, TheLoadSetsUpLoyaltyAfterTheAvatarAndBeforeLoadingTheLobby) {
    RecordingLoyalty loyalty;
    loyalty.steps = &steps;
    // The suffix appears once the load's start time is set. The expected entry lacks it, so
    // loyalty must be set up before the timing begins.
    loyalty.where = [this] { return Status() + (lobby->lobbyLoadStartTimestamp ? " (load timed)" : ""); };
    SignedInNewGuest(60);
    if (HasFatalFailure()) return;
    PostEveryAsset();
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 120));
    // Keeps only the avatar and loyalty entries, so other recorded events cannot disturb the
    // comparison. New-user entries are kept too, which makes their absence part of what is
    // checked. Setup entries are matched by prefix, so one from the wrong stage still shows up.
    std::vector<std::string> loyaltySteps;
    for (const auto& step : steps)
        if (step == "USER_PROFILE_PIC_LOADED" || step.rfind("SetupLoyalty", 0) == 0 || step == "InitNewUser")
            loyaltySteps.push_back(step);
    const std::vector<std::string> expected{"USER_PROFILE_PIC_LOADED", "SetupLoyalty during Setting up avatars"};
    EXPECT_EQ(loyaltySteps, expected) << "once per lobby load, after the avatar, before \"Loading lobby\"";
}

TEST_F(LobbyLoadGateTest, WithoutALoyaltyControllerTheLoadLogsAndGoesOn) {
    // A controller left over from another test would keep the log line from appearing.
    ASSERT_EQ(Morrowgate::KestroCasino::LobbyLoyaltyLink::Current(), nullptr);
    SignedInNewGuest(60);
    if (HasFatalFailure()) return;
    PostEveryAsset();
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 120));
    bool logged = false;
    for (const auto& line : LogLines()) logged = logged || line.find("no loyalty controller") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The count is taken three times: before the assets are in, when the load ends, and some frames
// later. That catches a request that comes too early as well as a repeated one.
TEST_F(LobbyLoadGateTest, TheNotificationPermissionIsAskedOncePerLoadAfterTheAssetsWhileNotGranted) {
    SignedInNewGuest(60);
    if (HasFatalFailure()) return;
    Frames(30);
    EXPECT_EQ(NotificationRequests(), 0) << "not before the lobby's assets are in";
    PostEveryAsset();
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 120));
    EXPECT_EQ(NotificationRequests(), 1) << "asked before the load ends, the answer not awaited";
    EXPECT_TRUE(Platform::Device::GrantedPermissions().empty()) << "the headless player refuses";
    Frames(120);
    EXPECT_EQ(NotificationRequests(), 1) << "once per lobby load";
}

TEST_F(LobbyLoadGateTest, AGrantedNotificationPermissionIsNotAskedAgain) {
    // Granted in the test body because SetUp resets permissions, and before the sign-in so that
    // the load finds it already given.
    Platform::Device::GrantPermission(LobbyManager::kNotificationPermission);
    SignedInNewGuest(60);
    if (HasFatalFailure()) return;
    PostEveryAsset();
    ASSERT_TRUE(RunUntil([&] { return lobby->isLobbyLoaded; }, 120));
    EXPECT_EQ(NotificationRequests(), 0);
}
