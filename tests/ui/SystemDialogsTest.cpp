// The system dialogs: their texts and buttons, analytics, spinner, loading screen and scrims.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "app/App.h"
#include "support/AppSettingsEnv.h"
#include "framework/core/AppInfo.h"
#include "framework/events/EventDispatcher.h"
#include "platform/ui/EventSystem.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/ErrorDialogController.h"
#include "ui/dialogs/InputBlockerDialog.h"
#include "ui/dialogs/SwrveGenericDialog.h"
#include "ui/dialogs/SystemDialogData.h"
#include "events/ui/ErrorDialogLobbyButtonClickedEvent.h"
#include "events/ui/SwrveScrimUpdateEvent.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace DialogTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace {

std::string TextAt(GameObject& root, const std::string& path) {
    GameObject* object = root.Find(path);
    auto* text = object ? object->GetComponent<Platform::UI::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
}

// One dialog with the texts it has to show. data is a function and not a ready object, so each
// test builds its own data when it runs. It may return null, as the forced_update row does for a
// dialog that takes none.
struct TextsCase {
    const char* label;
    DialogName name;
    std::function<DialogDataPtr()> data;
    std::string title, body;
    std::vector<std::string> buttons; // action buttons' labels by index
    friend void PrintTo(const TextsCase& c, std::ostream* os) { *os << c.label; }
};

class SystemDialogTexts : public DialogFixture, public ::testing::WithParamInterface<TextsCase> {};

TEST_P(SystemDialogTexts, ShowTheirTextsAndButtons) {
    const auto& c = GetParam();
    GameObject* object = Create(c.name, {.data = c.data()});
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(WaitOpen(c.name));
    EXPECT_EQ(TextAt(*object, "Panel/Title"), c.title);
    EXPECT_EQ(TextAt(*object, "Panel/Body"), c.body);
    auto* dialog = Active(c.name);
    // The sizes must agree before the loop, which uses one index for both lists. For region_block
    // both are empty, so this line is what proves that the dialog offers no button.
    ASSERT_EQ(dialog->actionButtons.size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i)
        EXPECT_EQ(TextAt(dialog->actionButtons[i]->Object(), "Label"), c.buttons[i]);
    EXPECT_NE(dialog->GetScrim(), nullptr) << "every system dialog is modal";
}

// Rows with default-built data check the built-in texts, and the others check that given values
// replace them. In error_with_body_and_title the title is changed after construction, while the
// button keeps its default "OK". In marketing_campaign the body shows "5,000 Chips" just as it was
// passed, next to the separate amount of 5000.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, SystemDialogTexts,
    ::testing::Values(
        TextsCase{"error_defaults", DialogName::ERROR_GENERIC, [] { return std::make_shared<ErrorGenericDialogData>(); },
                  "Something Went Wrong",
                  "We're sorry. We lost communication with our servers. Please check your network connection and try again.",
                  {"OK"}},
        TextsCase{"error_with_body_and_title", DialogName::ERROR_GENERIC,
                  [] {
                      auto d = std::make_shared<ErrorGenericDialogData>("This game is not currently available to play.");
                      d->Title = "Error";
                      return d;
                  },
                  "Error", "This game is not currently available to play.", {"OK"}},
        TextsCase{"marketing_defaults", DialogName::MARKETING_GENERIC,
                  [] { return std::make_shared<SwrveGenericDialogData>(); }, "Swrve Generic Title",
                  "This message has not been initialized", {"OK"}},
        TextsCase{"marketing_campaign", DialogName::MARKETING_GENERIC,
                  [] {
                      return std::make_shared<SwrveGenericDialogData>(
                          "Welcome back", "5,000 Chips", SwrveGenericDialogData::ButtonActions::CollectCampaign, 5000, "");
                  },
                  "Welcome back", "5,000 Chips", {"OK"}},
        TextsCase{"forced_update", DialogName::FORCED_UPDATE, [] { return DialogDataPtr{}; }, "Update Required",
                  "A new version of the game is available.\nPlease update to keep playing.", {"UPDATE"}},
        TextsCase{"region_block", DialogName::REGION_BLOCK, [] { return std::make_shared<RegionBlockDialogData>(); },
                  "Not Available", "We're sorry.\nThis game is not available in your region.", {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Needs no fixture, since only the data object is examined. The constructor with one argument must
// replace the body and leave the title and the button text at their defaults.
TEST(ErrorGenericDialogDataTest, BodyConstructorKeepsTheOtherDefaults) {
    ErrorGenericDialogData data("Only the body");
    EXPECT_EQ(data.Title, "Something Went Wrong");
    EXPECT_EQ(data.ButtonText, "OK");
    EXPECT_EQ(data.Body, "Only the body");
}

// gamePage and titleDialog are the two circumstances that decide which place is reported. An empty
// expected list means that the dialog must report nothing.
struct SwwCase {
    const char* label;
    std::string title;
    bool gamePage;
    bool titleDialog;
    std::vector<std::string> expected;
    friend void PrintTo(const SwwCase& c, std::ostream* os) { *os << c.label; }
};

class ErrorAnalytics : public DialogFixture, public ::testing::WithParamInterface<SwwCase> {};

TEST_P(ErrorAnalytics, DefaultTitleReportsWhereTheErrorShowed) {
    const auto& c = GetParam();
    // The page and the title dialog have to be in place before the error dialog is created,
    // because its report names the place where the error showed.
    host.gamePage = c.gamePage;
    if (c.titleDialog) Create(DialogName::TITLE, {.skipAnim = true});
    auto data = std::make_shared<ErrorGenericDialogData>("Lost it");
    data->Title = c.title;
    Create(DialogName::ERROR_GENERIC, {.data = data});
    ASSERT_TRUE(WaitOpen(DialogName::ERROR_GENERIC));
    EXPECT_EQ(analytics.Calls(), c.expected);
}

// Either a game page or an open title dialog turns "lobby" into "machine". The body travels as a
// parameter with its space written as a plus, so "Lost it" becomes "Lost+it". The last row changes
// only the title, and with that the report disappears: it is tied to the default title.
INSTANTIATE_TEST_SUITE_P(Locations, ErrorAnalytics,
                         ::testing::Values(SwwCase{"lobby", "Something Went Wrong", false, false, {"sww_error|lobby|-|-|errorMsg=Lost+it"}},
                                           SwwCase{"game_page", "Something Went Wrong", true, false, {"sww_error|machine|-|-|errorMsg=Lost+it"}},
                                           SwwCase{"title_dialog", "Something Went Wrong", false, true, {"sww_error|machine|-|-|errorMsg=Lost+it"}},
                                           SwwCase{"error_title", "Error", false, false, {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DialogFixture, ErrorButtonClosesWithoutASoundOfItsOwn) {
    GameObject* object = Create(DialogName::ERROR_GENERIC, Logged(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>()}));
    ASSERT_TRUE(WaitOpen(DialogName::ERROR_GENERIC));
    // Clearing the log after the opening removes the opening sound, so an empty list at the end
    // means that neither the tap nor the close played anything.
    Platform::Audio::PlaybackLog::Clear();
    EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Panel/OkButton")));
    EXPECT_TRUE(WaitGone(DialogName::ERROR_GENERIC));
    EXPECT_TRUE(Platform::Audio::PlaybackLog::PlayedClips().empty());
    EXPECT_EQ(CountEvents("callback ERROR_GENERIC"), 1);
}

TEST_F(DialogFixture, DialogsThatNeedDataRefuseToOpenWithoutIt) {
    for (DialogName name : {DialogName::ERROR_GENERIC, DialogName::MARKETING_GENERIC, DialogName::CTA_GENERIC}) {
        // The refusal is an exception and not a null result, so callers of these dialogs have to
        // supply data. The frame that follows lets the half-made object be removed before the next
        // name is tried.
        EXPECT_THROW(Create(name), std::exception) << ToString(name);
        Frames(1);
        EXPECT_EQ(popups->GetActiveDialogCount(), 0);
    }
    EXPECT_EQ(engine.FindByName(SystemDialogTemplates::kErrorGeneric), nullptr) << "no stray scrim left behind";
}

// busy asks for the spinner and invisible for a fully clear scrim. The two are independent of each
// other, and taps are blocked in all rows whatever their values.
struct BlockerCase {
    const char* label;
    bool busy;
    bool invisible;
    friend void PrintTo(const BlockerCase& c, std::ostream* os) { *os << c.label; }
};

class InputBlocker : public DialogFixture, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(InputBlocker, TakesEveryTapAndSpinsWhenAsked) {
    const auto& c = GetParam();
    GameObject* lobby = GameObject::Create("LobbyButton");
    lobby->AddComponent<Platform::UI::Button>()->AddListener([] {});
    // The lobby button is put below the popups, so a refused tap shows that the blocker covers it,
    // and the tap at the end shows that it is free again.
    lobby->SetAsFirstSibling();
    GameObject* object = Create(DialogName::INPUT_BLOCKER, {.data = std::make_shared<InputBlockerDialogData>(c.busy, c.invisible)});
    auto* blocker = static_cast<InputBlockerDialog*>(object->GetComponent<KBDialog>());
    ASSERT_TRUE(WaitOpen(DialogName::INPUT_BLOCKER));
    EXPECT_FALSE(Platform::UI::Input::Tap(*lobby));
    EXPECT_EQ(blocker->spinner->ActiveSelf(), c.busy);
    auto* scrimImage = blocker->GetScrim()->GetComponent<Platform::UI::Image>();
    // Comparing the two truth values checks both directions: the scrim must be clear when that was
    // asked for and must have some other colour when it was not.
    EXPECT_EQ(scrimImage->color == Platform::UI::Color::Clear(), c.invisible);
    if (c.busy) {
        float before = blocker->spinner->Transform().rotation;
        Frames(15); // a quarter second
        // 15 frames are a quarter of a second, so 90 degrees means one full turn per second. The
        // tolerance of one degree leaves room for rounding, but not for a whole frame, which is 6
        // degrees.
        EXPECT_NEAR(blocker->spinner->Transform().rotation - before, 90, 1.0);
    }
    // Read while the closed dialog still exists: it is destroyed at the end of the frame.
    bool spinningAtClose = true, spinnerShownAtClose = true;
    blocker->SetCallbackData([&, blocker] {
        spinningAtClose = blocker->IsSpinning();
        spinnerShownAtClose = blocker->spinner->ActiveSelf();
    });
    blocker->Close(false);
    ASSERT_TRUE(WaitGone(DialogName::INPUT_BLOCKER));
    EXPECT_FALSE(spinningAtClose);
    EXPECT_FALSE(spinnerShownAtClose);
    // The blocker's object lasts until the end of its frame, so one more frame passes before the
    // lobby button is expected to take taps again.
    Frames(1);
    EXPECT_TRUE(Platform::UI::Input::Tap(*lobby));
}

INSTANTIATE_TEST_SUITE_P(Data, InputBlocker,
                         ::testing::Values(BlockerCase{"busy", true, false}, BlockerCase{"quiet", false, false},
                                           BlockerCase{"invisible_scrim", false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Unlike the other dialogs here, this one is instantiated straight from its template under the
// layer, not through the popup manager. It is therefore unknown to the manager at first and
// appears under its name after one frame. Nothing in the test closes it: it has to finish its
// intro and go by itself within 300 frames.
TEST_F(DialogFixture, LoadingScreenRecordsItselfTakesTapsAndClosesAfterItsIntro) {
    GameObject* lobby = GameObject::Create("LobbyButton");
    lobby->AddComponent<Platform::UI::Button>()->AddListener([] {});
    lobby->SetAsFirstSibling();
    GameObject* layer = engine.FindByPath("Popups/Foreground");
    // A weak handle is needed because the screen destroys itself while the test is still waiting
    // for it.
    Platform::Weak<GameObject> screen(engine.Instantiate(SystemDialogTemplates::kLoadingScreen, layer));
    EXPECT_EQ(Active(DialogName::NEW_LOADING_SCREEN), nullptr);
    Frames(1);
    EXPECT_NE(Active(DialogName::NEW_LOADING_SCREEN), nullptr);
    EXPECT_FALSE(Platform::UI::Input::Tap(*lobby)) << "the full-screen picture takes the tap";
    ASSERT_TRUE(FramesUntil([&] { return screen.IsGone(); }, 300));
    EXPECT_TRUE(Platform::UI::Input::Tap(*lobby));
    // The clock runs from the start of the engine, so this is only a lower bound: the screen may
    // not disappear before its intro could have finished.
    EXPECT_GE(engine.TimeSinceStart(), SystemDialogTemplates::kLoadingIntroSeconds);
    EXPECT_EQ(CountEvents("POPUP_CLOSE_COMPLETE NEW_LOADING_SCREEN"), 1);
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
}

TEST_F(DialogFixture, ForcedUpdateOpensTheStorePageEveryTimeAndStaysOpen) {
    // The settings have to exist before App::Initialize runs, and this object keeps them in place
    // until the end of the test.
    TestSupport::AppSettingsEnv settings;
    Morrowgate::KestroCasino::App::Initialize();
    // Drops addresses opened earlier, since the list is compared as a whole with exactly three
    // entries.
    Platform::Sdk::SystemBrowser::Clear();
    GameObject* object = Create(DialogName::FORCED_UPDATE);
    ASSERT_TRUE(WaitOpen(DialogName::FORCED_UPDATE));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Panel/UpdateButton")));
    // Half a second is enough for a fade-out to finish, so a tap that had started a close would
    // show up in the last check.
    Frames(30);
    // The platform decides the form of the address, and the bundle id is added directly behind the
    // equals sign. All three taps must open the same page.
    std::string page = Ostrel::Core::AppInfo::IsAmazonPlatform() ? "amzn://apps/android?p=" : "market://details?id=";
    EXPECT_EQ(Platform::Sdk::SystemBrowser::OpenedAddresses(),
              std::vector<std::string>(3, page + Ostrel::Core::AppInfo::BundleId()));
    EXPECT_NE(Active(DialogName::FORCED_UPDATE), nullptr);
}

TEST_F(DialogFixture, RegionBlockReportsTheRestriction) {
    Create(DialogName::REGION_BLOCK, {.data = std::make_shared<RegionBlockDialogData>()});
    // No frame runs after Create, so the report has to be sent while the dialog is being created
    // and may not wait for the opening to complete.
    EXPECT_EQ(analytics.Calls(), (std::vector<std::string>{"region_apprestricted|-|-|-|"}));
}

TEST_F(DialogFixture, CallToActionShowsItsPicturesOverAnOpaqueScrim) {
    // Both pictures come from the caller. The sprite names serve as markers that show whether each
    // one landed on its own image and the two were not swapped.
    auto data = std::make_shared<CTAGenericDialogData>();
    data->BGImage = Platform::UI::Sprite::Create("cta_bg", 1200, 800);
    data->ButtonImage = Platform::UI::Sprite::Create("cta_button", 420, 130);
    GameObject* object = Create(DialogName::CTA_GENERIC, {.data = data});
    ASSERT_TRUE(WaitOpen(DialogName::CTA_GENERIC));
    EXPECT_EQ(object->Find("Background")->GetComponent<Platform::UI::Image>()->SpriteName(), "cta_bg");
    EXPECT_EQ(object->Find("Background/ActionButton")->GetComponent<Platform::UI::Image>()->SpriteName(), "cta_button");
    // The colour must be opaque black, so the lobby does not show through around the picture.
    EXPECT_EQ(Active(DialogName::CTA_GENERIC)->GetScrim()->GetComponent<Platform::UI::Image>()->color,
              Platform::UI::Color::Black());
    EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Background/ActionButton")));
    EXPECT_TRUE(WaitGone(DialogName::CTA_GENERIC));
}

// A press of the OK button under one action and payload, with its expected results. closes also
// sets the number of clicks to be heard: two when the dialog closes, one when it stays open.
struct MarketingCase {
    const char* label;
    // Kept as an int so that a row can hold a value such as 7, for which the dialog has no action.
    // The test casts it to the enum when it builds the data.
    int action;
    std::string payload;
    std::vector<std::string> analytics;
    int coinAnimations;
    bool closes;
    friend void PrintTo(const MarketingCase& c, std::ostream* os) { *os << c.label; }
};

class MarketingDialog : public DialogFixture, public ::testing::WithParamInterface<MarketingCase> {};

TEST_P(MarketingDialog, OkButtonCollectsAndReportsByItsAction) {
    const auto& c = GetParam();
    int coinAnimations = 0;
    // The listener counts into a local variable, so it has to be removed from the dispatcher
    // before that variable goes out of scope.
    Ostrel::Events::Callback onCoins([&](const Ostrel::Events::IEvent&) { ++coinAnimations; });
    Ostrel::Events::EventDispatcher::AddListener("TRIGGER_COIN_ANIMATION", onCoins);
    auto data = std::make_shared<SwrveGenericDialogData>("Gift", "Chips for you",
                                                         static_cast<SwrveGenericDialogData::ButtonActions>(c.action), 2500,
                                                         c.payload);
    // The same booster is given to every row, but it is reported only where the action collects.
    // Its duration of 60 and value of 25 come back in the booster_add line.
    Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StoreBooster booster;
    booster.name = "xp_boost";
    booster.type = "xp_bonus_percent";
    booster.duration = 60;
    booster.value = 25;
    data->Boosters = {booster};
    GameObject* object = Create(DialogName::MARKETING_GENERIC, {.data = data});
    ASSERT_TRUE(WaitOpen(DialogName::MARKETING_GENERIC));
    // Sounds from the opening are dropped here, so the count at the end covers only the press and
    // what follows from it.
    Platform::Audio::PlaybackLog::Clear();
    EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Panel/OkButton")));
    // Half a second lets the fade-out finish, so a dialog that is still active afterwards has
    // really stayed open.
    Frames(30);
    Ostrel::Events::EventDispatcher::RemoveListener("TRIGGER_COIN_ANIMATION", onCoins);
    EXPECT_EQ(analytics.Calls(), c.analytics);
    EXPECT_EQ(coinAnimations, c.coinAnimations);
    EXPECT_EQ(Active(DialogName::MARKETING_GENERIC) == nullptr, c.closes);
    // The click and the close click share one clip.
    EXPECT_EQ(PlayCount(AudioId::SFX_CLICK), c.closes ? 2 : 1);
}

// A raw string, so the quotes need no escaping. Its keys go to different places in the reports:
// "id" becomes campaign_name in both. "src" is sent as src in currency_add but as source in
// booster_add, while the payload's own "source", here "IAM", is the source in currency_add.
const std::string kPayload = R"({"action":"campaign","id":"spring","src":"email","medium":"crm","pid":"p1","spid":"s1","source":"IAM"})";
// The payload as the publisher's extension string escapes it.
const std::string kEscapedPayload = "%7b%22action%22%3a%22campaign%22%2c%22id%22%3a%22spring%22%2c%22src%22%3a%22email%22%2c"
                                    "%22medium%22%3a%22crm%22%2c%22pid%22%3a%22p1%22%2c%22spid%22%3a%22s1%22%2c%22source%22"
                                    "%3a%22IAM%22%7d";

// Action 0 only closes, even with a payload present. Action 1 collects: it reports 2500 coins and
// the booster, starts one coin animation and closes. An empty payload and one that cannot be
// parsed give the same result, dashes in currency_add and no campaign fields in booster_add, so a
// bad payload does not stop the collecting. With a readable payload, booster_add also carries the
// whole payload in escaped form. Action 7 reports nothing and leaves the dialog open.
INSTANTIATE_TEST_SUITE_P(
    Actions, MarketingDialog,
    ::testing::Values(
        MarketingCase{"close", 0, kPayload, {}, 0, true},
        MarketingCase{"collect_without_payload", 1, "",
                      {"currency_add|campaign|coin|2500|src=-&medium=-&pid=-&spid=-&source=-&campaign_name=-",
                       "booster_add|xp_boost|xp_bonus_percent|campaign|booster_duration=60&booster_value=25"}, 1, true},
        MarketingCase{"collect_with_payload", 1, kPayload,
                      {"currency_add|campaign|coin|2500|src=email&medium=crm&pid=p1&spid=s1&source=IAM&campaign_name=spring",
                       "booster_add|xp_boost|xp_bonus_percent|campaign|booster_duration=60&booster_value=25&deeplinking=" +
                           kEscapedPayload + "&campaign_name=spring&source=email"},
                      1, true},
        MarketingCase{"collect_with_unreadable_payload", 1, "{not json",
                      {"currency_add|campaign|coin|2500|src=-&medium=-&pid=-&spid=-&source=-&campaign_name=-",
                       "booster_add|xp_boost|xp_bonus_percent|campaign|booster_duration=60&booster_value=25"}, 1, true},
        MarketingCase{"unknown_action_stays_open", 7, "", {}, 0, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DialogFixture, MarketingButtonsFollowTheInAppMessage) {
    GameObject* object = Create(DialogName::MARKETING_GENERIC, {.data = std::make_shared<SwrveGenericDialogData>()});
    ASSERT_TRUE(WaitOpen(DialogName::MARKETING_GENERIC));
    auto* dialog = static_cast<SwrveGenericDialog*>(Active(DialogName::MARKETING_GENERIC));
    // While the in-app message shows, the dialog's button must refuse taps. The second call has to
    // give it back, or the player could not press OK any more.
    dialog->OnIAMShowing(true);
    EXPECT_FALSE(Platform::UI::Input::Tap(*object->Find("Panel/OkButton")));
    dialog->OnIAMShowing(false);
    EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Panel/OkButton")));
}

TEST_F(DialogFixture, MarketingScrimFollowsItsEvent) {
    GameObject* scrim = engine.FindByPath("Popups/Middle/SwrveScrim")->Find("Scrim");
    // One frame lets the scrim's owner start up before its hidden state is checked.
    Frames(1);
    EXPECT_FALSE(scrim->ActiveSelf());
    Ostrel::Events::EventDispatcher::TriggerEvent(SwrveScrimUpdateEvent(true));
    // No frame runs between the event and the check, so the scrim has to change inside
    // TriggerEvent, both when it is shown and when it is hidden.
    EXPECT_TRUE(scrim->ActiveSelf());
    Ostrel::Events::EventDispatcher::TriggerEvent(SwrveScrimUpdateEvent(false));
    EXPECT_FALSE(scrim->ActiveSelf());
}

// The controller is instantiated directly from its template, so no popup manager opens it. It only
// announces that the lobby is wanted: the test sees one event for one tap, and going there is left
// to whoever listens.
TEST_F(DialogFixture, ErrorControllerShowsItsMessageAndAsksForTheLobby) {
    int lobbyRequests = 0;
    Ostrel::Events::Callback onLobby([&](const Ostrel::Events::IEvent&) { ++lobbyRequests; });
    Ostrel::Events::EventDispatcher::AddListener("ERROR_DIALOG_LOBBY_BUTTON_CLICKED", onLobby);
    GameObject* object = engine.Instantiate(SystemDialogTemplates::kErrorController);
    auto* controller = object->GetComponent<ErrorDialogController>();
    EXPECT_EQ(controller->GetDialogName(), DialogName::ERROR_GENERIC);
    // The message is read back without a frame in between, so Configure must write the text
    // immediately.
    controller->Configure("The game stopped.");
    EXPECT_EQ(TextAt(*object, "Panel/Message"), "The game stopped.");
    EXPECT_TRUE(Platform::UI::Input::Tap(*object->Find("Panel/LobbyButton")));
    // The listener refers to a local counter and is taken off before the test ends.
    Ostrel::Events::EventDispatcher::RemoveListener("ERROR_DIALOG_LOBBY_BUTTON_CLICKED", onLobby);
    EXPECT_EQ(lobbyRequests, 1);
    EXPECT_EQ(PlayCount(AudioId::SFX_CLICK), 1);
}

} // namespace
