// The tutorial dialog over the simulator's art for a signed-in guest: paging, the Slots button on
// the last page, and each way of closing with its reports and the stored key.
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "analytics/PlayerDataSource.h"
#include "events/lobby/OpenGameListEvent.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/dialogs/TosPpDialogController.h"

using namespace TutorialTests;
using KeyValueStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;

namespace {

// The attribution service hears only of a player it knows.
struct Profile : Morrowgate::KestroCasino::Analytics::PlayerDataSource {
    std::optional<Morrowgate::KestroCasino::Analytics::PlayerData> UserInfo() const override {
        Morrowgate::KestroCasino::Analytics::PlayerData data;
        data.ID = "guest-1";
        return data;
    }
    std::string VaultCohort() const override { return ""; }
};

// Starts each test with a guest who is signed in and has accepted the terms, then gives a way to
// open the tutorial with chosen pages and to read its reports, its stored key and the lists it
// asked to open.
class TutorialDialogTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        if (HasFatalFailure()) return;
        SignInAsGuest();
        // The sign-in stops at the terms dialog, so the guest counts as signed in only after
        // Accept has been tapped and the answer has come.
        ASSERT_TRUE(WaitForDialog(Morrowgate::KestroCasino::DialogName::TOS_PP));
        TapButton(Morrowgate::KestroCasino::DialogName::TOS_PP, static_cast<int>(TosPpDialogController::ActionButtons::Accept));
        ASSERT_TRUE(Answered());
        ASSERT_EQ(outcome.successes, 1);
        Ostrel::Events::EventDispatcher::AddListener("OPEN_GAME_LIST", openList_);
        Morrowgate::KestroCasino::Analytics::PlayerDataSource::Register(&profile_);
    }
    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("OPEN_GAME_LIST", openList_);
        // The registered source is a member of this fixture, so the pointer is taken back before
        // the fixture goes.
        Morrowgate::KestroCasino::Analytics::PlayerDataSource::Register(nullptr);
        TutorialFixture::TearDown();
    }

    // Opens the tutorial with the pages named, in that order.
    LobbyFTUEDialog* OpenWith(const std::vector<std::string>& pages) {
        Publish({{"version", "3"}, {"pages", pages}});
        // EXPECT and not ASSERT, as ASSERT leaves with a bare return, which a function that
        // returns a pointer cannot have.
        EXPECT_TRUE(Download("3"));
        auto data = std::make_shared<LobbyFTUEDialogData>();
        data->pages = manager->GetLobbyFTUEPages();
        data->materials = manager->GetLobbyFTUEMaterials();
        data->skeletonDataAssets = manager->GetLobbyFTUESkeletonData();
        // Cleared after sign-in and download but before the popup is made, so the steps read later
        // begin with the dialog's own "ftue_start".
        analytics.Clear();
        auto* object = popups->CreatePopup(Morrowgate::KestroCasino::DialogName::LOBBY_FTUE,
                                           {.data = data, .onClose = [this] { closed++; }});
        auto* dialog = object ? object->GetComponent<LobbyFTUEDialog>() : nullptr;
        // Lets the opening run its course before a test presses anything.
        Frames(30);
        return dialog;
    }
    std::string Shown(LobbyFTUEDialog* dialog) const { return dialog->background->SpriteName(); }
    bool SlotsShown(LobbyFTUEDialog* dialog) const { return dialog->slotsButton->Object().ActiveInHierarchy(); }
    bool Open() const { return popups->GetActiveDialog(Morrowgate::KestroCasino::DialogName::LOBBY_FTUE) != nullptr; }
    std::optional<std::string> StoredKey() const {
        auto found = KeyValueStore::UserDataDict.find("data.tutorial");
        // Keeps a key that was never stored apart from one with a value, so tests can show that
        // nothing is written too early.
        if (found == KeyValueStore::UserDataDict.end()) return std::nullopt;
        return found->second;
    }

    int closed = 0;
    std::vector<std::string> openedLists;

private:
    void OnOpenList(const Ostrel::Events::IEvent& event) {
        if (auto* open = dynamic_cast<const Morrowgate::KestroCasino::OpenGameListEvent*>(&event))
            openedLists.push_back(open->item);
    }
    Profile profile_;
    Ostrel::Events::Callback openList_{this, &TutorialDialogTest::OnOpenList};
};

} // namespace

TEST_F(TutorialDialogTest, NextPagesThroughShowingSlotsOnTheLastPageAndNextThereCompletes) {
    // The pages are published out of order and still show as page1, page2, page3, so the order on
    // screen comes from their names.
    auto* dialog = OpenWith({"page3", "page1", "page2"});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Steps(), std::vector<std::string>{"ftue_start"});
    EXPECT_EQ(Shown(dialog), "page1");
    EXPECT_FALSE(SlotsShown(dialog));
    // The button wears the downloaded skeleton, and Skip the downloaded material, so the art does
    // not come from the template.
    EXPECT_EQ(dialog->nextButton->skeletonData, manager->GetLobbyFTUESkeletonData().at("nextButton"));
    EXPECT_EQ(dialog->skipButton->material, "material SkipButton_Material");
    dialog->OnNextButtonClicked();
    EXPECT_EQ(Shown(dialog), "page2");
    EXPECT_FALSE(SlotsShown(dialog));
    dialog->OnNextButtonClicked();
    EXPECT_EQ(Shown(dialog), "page3");
    EXPECT_TRUE(SlotsShown(dialog));
    EXPECT_TRUE(dialog->nextButton->Object().ActiveInHierarchy()) << "Next stays on the last page";
    // Reaching the last page stores nothing yet; the key is written when the tutorial ends.
    EXPECT_FALSE(StoredKey());
    dialog->OnNextButtonClicked();
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ftue_start", "ftue_end"}));
    EXPECT_EQ(TutorialCompletions(), 1);
    EXPECT_EQ(StoredKey(), "true");
    // Ending with Next completes the tutorial without asking for a game list, which is what sets
    // it apart from the Slots button.
    EXPECT_TRUE(openedLists.empty());
}

TEST_F(TutorialDialogTest, ASinglePageTutorialCompletesOnTheFirstNextWithoutEverShowingSlots) {
    auto* dialog = OpenWith({"only"});
    ASSERT_NE(dialog, nullptr);
    // Slots is turned on by paging to the last page. A single page is the last one from the start
    // and is never paged to, so the button stays hidden.
    EXPECT_FALSE(SlotsShown(dialog));
    dialog->OnNextButtonClicked();
    // Looked at before any frame runs, so the closing dialog does not flash the button either.
    EXPECT_FALSE(SlotsShown(dialog));
    Frames(30);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ftue_start", "ftue_end"}));
    EXPECT_EQ(StoredKey(), "true");
}

// Skip is the dialog's close button; a second tap while it fades must not report twice.
TEST_F(TutorialDialogTest, SkipOnTheSecondPageReportsPageOneOnceAndStoresTheKey) {
    auto* dialog = OpenWith({"page1", "page2", "page3"});
    ASSERT_NE(dialog, nullptr);
    // Pages are counted from zero in the report, so a skip on the second page reads "ftue_skip 1".
    dialog->OnNextButtonClicked();
    dialog->OnCloseButtonClicked();
    dialog->OnCloseButtonClicked();
    // Next pressed while the dialog fades must not add "ftue_end" or count as a completion.
    dialog->OnNextButtonClicked();
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ftue_start", "ftue_skip 1"}));
    EXPECT_EQ(TutorialCompletions(), 0);
    // A skip stores the key just as a completion does, though it is not counted as one.
    EXPECT_EQ(StoredKey(), "true");
    EXPECT_EQ(closed, 1);
}

TEST_F(TutorialDialogTest, SlotsOnTheLastPageOpensTheSlotsListAndEndsWithoutASkip) {
    // The Slots button looks for a list of type "slots" in this catalogue and posts its id,
    // "list-slots", in the event.
    auto* catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    Ostrel::GameHub::CoreGameInfo::GamesLists slots;
    slots.Id = "list-slots";
    slots.Type = "slots";
    catalogue->SetGameLists({slots});
    auto* dialog = OpenWith({"page1", "page2"});
    ASSERT_NE(dialog, nullptr);
    dialog->OnNextButtonClicked();
    ASSERT_TRUE(SlotsShown(dialog));
    dialog->OnSlotsButtonClicked();
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_EQ(openedLists, std::vector<std::string>{"list-slots"});
    // Slots also closes the dialog, but it reports an end and not a skip, so it counts as a
    // completion.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ftue_start", "ftue_end"}));
    EXPECT_EQ(TutorialCompletions(), 1);
    EXPECT_EQ(StoredKey(), "true");
    // The catalogue was created by this test and not by the fixture, so it is removed here too.
    catalogue->Object().Destroy();
}

TEST_F(TutorialDialogTest, WithoutASlotsListSlotsStillClosesStoresAndReports) {
    // No catalogue is created here, so there is no list to open and no event is posted. The close,
    // the report and the stored key must not depend on finding one.
    auto* dialog = OpenWith({"page1", "page2"});
    ASSERT_NE(dialog, nullptr);
    dialog->OnNextButtonClicked();
    dialog->OnSlotsButtonClicked();
    Frames(30);
    EXPECT_FALSE(Open());
    EXPECT_TRUE(openedLists.empty());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"ftue_start", "ftue_end"}));
    EXPECT_EQ(StoredKey(), "true");
}
