/*
 * Builds the world an application object needs and takes it down again: stored settings, device
 * info, a held-back HTTP client, the framework root and the popup scene. A test calls MakeApp(),
 * queues an answer, starts a fetch and lets AnswerRequests() deliver it. Meanwhile the recorder
 * turns posted events into text lines in events, and the configuration callbacks write to pair.
 * Settings and device info are process-wide, so SetUp keeps the previous ones and TearDown puts
 * them back.
 */
#include "AppFixture.h"

#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/CacheClearWebviewEvent.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/app/ToggleBalanceBlock.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/ContentBundleCache.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "platform/ui/Button.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace AppTests {

// Shortens the publisher's lines to what tests compare. A report with the fields fin_api_call,
// config_groups, True and an empty error becomes "fin_api_call config_groups 1"; a failed one gets
// 0 and its error text at the end. Other reports keep just their name.
std::vector<std::string> RecordingAnalytics::Calls() const {
    std::vector<std::string> calls;
    for (const std::string& line : tap.Publisher()) {
        const std::vector<std::string> fields = TestSupport::AnalyticsTap::Fields(line);
        if (fields[0] == "fin_api_call")
            calls.push_back("fin_api_call " + fields[1] + " " + (fields[2] == "True" ? "1" : "0") +
                            (fields[3].empty() ? "" : " " + fields[3]));
        else
            calls.push_back(fields[0]);
    }
    return calls;
}
namespace {

using Ostrel::Events::EventDispatcher;
using Platform::GameObject;

constexpr const char* kServer = "https://hub.test";

// SetUp and TearDown both walk this list, so listeners are added and removed in step. An event
// missing here never reaches events, and Count() would report 0 for it however often it was
// posted.
const char* const kRecordedKeys[] = {
    "SERVER_CONFIG_LOADED",        "NEW_SESSION",          "MARKETING_EVENTS_ALLOWED",
    "CLEAR_ENGINE_CACHE",          "CLEAR_WEBVIEW_CACHE",  "CLEAR_ASSET_BUNDLE_CACHE",
    "INITIAL_MACHINE_ICONS_LOADED", "REMAINING_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED",
    "PLAY_QUEUED_POPUPS",          "RELOAD_LOBBY_AS_NEW_USER", "BALANCE_UPDATES_BLOCKED",
    "RESET_NAV_HOME_BUTTON_STACK", "IAM_SHOWING",          "AUTHHASH_SET",
};

// The reward and purchase popups the session-expired dialog waits behind.
const DialogName kProbeNames[] = {DialogName::MARKETING_GENERIC, DialogName::PURCHASE_CONFIRM,
                                  DialogName::PURCHASE_CONFIRM_BASIC, DialogName::RVA_COLLECT,
                                  DialogName::LEVEL_UP_MOMENT};

// One class plays all the probe popups; the template builder tells each instance which name to
// answer with.
class ProbeDialog : public KBDialog {
public:
    // Stays UNDEFINED until the builder sets it, right after the component is added.
    DialogName answers = DialogName::UNDEFINED;
    DialogName GetDialogName() const override { return answers; }
};

// Used both to register a template and to list it in the popup entries; the two must agree or the
// popup could not be found.
std::string ProbeTemplate(DialogName name) { return "AppProbe_" + std::string(ToString(name)); }

// Builds one group in the reply's shape: an id, a name and a Data array of Key and Value objects.
// Values are strings, so callers convert numbers first.
nlohmann::json Group(const std::string& name, const std::vector<std::pair<std::string, std::string>>& pairs) {
    nlohmann::json data = nlohmann::json::array();
    for (const auto& [key, value] : pairs) data.push_back({{"Key", key}, {"Value", value}});
    return {{"_id", name}, {"Name", name}, {"Data", data}};
}

} // namespace

void AppFixture::SetUp() {
    Platform::Log::SetDefaultSinkEnabled(false);
    // SetCurrent hands back the store that was in use; it is kept so TearDown can return it.
    previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    previousDevice_ = Platform::DeviceInfo::Current();
    auto device = Platform::DeviceInfo::Defaults();
    // The build number that a configured minimum version is compared with.
    device.versionCode = kBuildNumber;
    Platform::DeviceInfo::SetCurrent(device);
    Platform::ContentBundleCache::ResetForTests();
    Platform::Device::ResetForTests();
    // The fake client goes in before the root is initialized, so requests made from then on stay
    // inside the test.
    UseHttpClient(http);
    Ostrel::Core::Config config;
    config.GameHubServer = kServer;
    // Read once here, so a derived fixture has to set socialAppId before SetUp runs.
    config.FacebookAppID = socialAppId;
    root = GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
    root->Initialize(config);

    SystemDialogTemplates::Register(engine);
    std::vector<Morrowgate::KestroCasino::PopupListEditor> entries;
    for (DialogName name : kProbeNames) {
        // The name is captured by value because the template is built later, when the loop
        // variable is gone.
        engine.RegisterTemplate(ProbeTemplate(name), [name](GameObject* parent) {
            GameObject* root = GameObject::Create(ProbeTemplate(name), parent);
            auto* dialog = root->AddComponent<ProbeDialog>();
            dialog->answers = name;
            // The dialog gets a real button component so that its closeButton is not null.
            dialog->closeButton = GameObject::Create("CloseButton", root)->AddComponent<Platform::UI::Button>();
            return root;
        });
        entries.push_back({name, ProbeTemplate(name), Morrowgate::KestroCasino::DialogPlacementLayer::MIDDLE, {}});
    }
    popups = PopupSceneSetup::Build({.extraEntries = entries, .withLoadingScreen = false});
    // Listening starts before MakeApp(), so events posted while the object is being made are
    // recorded too.
    for (const char* key : kRecordedKeys) EventDispatcher::AddListener(key, recorder_);
    Frames(1);
}

void AppFixture::TearDown() {
    // The recorder stops first, so nothing posted while the object goes down reaches it.
    for (const char* key : kRecordedKeys) EventDispatcher::RemoveListener(key, recorder_);
    // A test that destroyed the object itself sets app to null. The frame after this lets the
    // destruction finish while the test's settings and device info are still current.
    if (app) app->Object().Destroy();
    Frames(1);
    Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
    Platform::DeviceInfo::SetCurrent(previousDevice_);
    GameServiceFixture::TearDown();
    Platform::Log::SetDefaultSinkEnabled(true);
}

void AppFixture::MakeApp() {
    App::Initialize();
    app = App::Instance();
    // A fatal failure leaves only this helper, not the test that called it.
    ASSERT_NE(app, nullptr);
}

// Tests name just the values they care about and CacheSetup fills in the rest. With a minVersion
// of 121 and a threshold of 30, the group carries "121" and "30"; the other keys are fixed so the
// group is complete.
void AppFixture::QueueConfig(const CacheSetup& cache) {
    nlohmann::json groups = nlohmann::json::array();
    groups.push_back(Group("cache_setup", {{"GP_min_version", std::to_string(cache.minVersion)},
                                           {"timeout_threshold_seconds", std::to_string(cache.threshold)},
                                           {"cons_day_reset_localtime", "00:00"},
                                           {"copyright_year", "2026"},
                                           {"asset_bundle_is_alphanumeric", "true"},
                                           {"ftue_asset_bundle_version", "1"},
                                           {"asset_bundle_version", "1"},
                                           {"GP_cache_clear_int", std::to_string(cache.cacheClearCounter)}}));
    // Answers are matched by verb and path, so the queued reply waits for the next configuration
    // request.
    http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", 200, groups.dump());
}

void AppFixture::QueueConfigFailure(int status) {
    http->QueueAnswer(Platform::Net::HttpVerb::Get, "/config/group/all", status, R"({"msg":"down"})");
}

// Needs MakeApp() first, since the wait reads app.
void AppFixture::AnswerRequests() {
    http->CompleteAll();
    // Waits for both conditions: the client has nothing pending and the object has finished
    // handling the answer.
    ASSERT_TRUE(RunUntil([&] { return !app->IsConfigFetchInFlight() && http->PendingCount() == 0; }));
    Frames(1);
    // The queued answers carry one group at most, so error dialogs for the others can open; left
    // open, they could get in the way of what a test checks about popups.
    popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
    Frames(2);
}

void AppFixture::LoadConfig(const CacheSetup& cache) {
    QueueConfig(cache);
    // The outcome is appended to pair, which is not cleared here, so a second load in the same
    // test adds a second entry.
    app->FetchServerConfig([this] { pair.push_back("success"); }, [this](const std::string& m) { pair.push_back("fail " + m); });
    AnswerRequests();
}

// Counts requests since the client was made, answered or not, by path alone. That is why a test
// sees 1 after the first fetch and 2 after the next.
int AppFixture::ConfigRequests() const {
    int count = 0;
    for (const auto& request : http->Requests())
        if (Platform::Net::FakeHttpClient::PathOf(request.url) == "/config/group/all") ++count;
    return count;
}

// A profile with just an id; coins, level and the rest keep their defaults.
void AppFixture::SignIn() {
    App::UserInfoRecord user;
    user.ID = "player-1";
    app->SetUserInfo(user);
}

void AppFixture::PostForceReloadBlock(bool blocked) {
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ToggleForceReloadDialogBlock(blocked));
}

Platform::GameObject* AppFixture::Open(DialogName name) {
    // Skipping the animation lets the popup be ready after the two frames below.
    auto* dialog = popups->CreatePopup(name, {.skipAnim = true});
    Frames(2);
    return dialog;
}

// Compares whole lines, so "CLEAR_ENGINE_CACHE" does not count an entry "CLEAR_ENGINE_CACHE
// automatic"; the details that Record() appends must be spelled out.
int AppFixture::Count(const std::string& text) const {
    int count = 0;
    for (const auto& e : events)
        if (e == text) ++count;
    return count;
}

// Starts from the event type and appends the details of the kinds it knows. Each cast gives null
// for other kinds, so an event without details is logged as its bare type.
void AppFixture::Record(const Ostrel::Events::IEvent& event) {
    using namespace Morrowgate::KestroCasino;
    std::string line = event.GetEventType();
    if (auto* e = dynamic_cast<const AllowMarketingEventProcessing*>(&event)) line += e->allowProcessing ? " true" : " false";
    if (auto* e = dynamic_cast<const CacheClearEvent*>(&event)) line += " " + e->resetReason;
    if (auto* e = dynamic_cast<const CacheClearWebviewEvent*>(&event)) line += " " + e->resetReason;
    if (auto* e = dynamic_cast<const CacheClearAssetBundlesEvent*>(&event)) line += " " + e->resetReason;
    if (auto* e = dynamic_cast<const ReloadLobbyAsNewUserEvent*>(&event)) line += e->autoLogin ? " true" : " false";
    // Three details in a row: a block from a source "shop" that does not stay locked adds " true
    // shop false".
    if (auto* e = dynamic_cast<const ToggleBalanceBlock*>(&event))
        line += std::string(e->blocked ? " true " : " false ") + e->source + (e->stayLocked ? " true" : " false");
    if (auto* e = dynamic_cast<const InitialMachineIconsLoadedEvent*>(&event)) line += e->areIconsLoaded ? " true" : " false";
    events.push_back(line);
}

} // namespace AppTests
