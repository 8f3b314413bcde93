// The controller's side of the tutorial against the simulator: a new player gets the tutorial
// once its art is in, a player who has seen it does not, and the wait for the player's data is
// bounded. Also the avatar table and the icon files it reads.
#include <gtest/gtest.h>

#include <fstream>

#include "LobbyFixture.h"
#include "support/SimulatorAdmin.h"
#include "events/app/UserProfilePicLoadedEvent.h"
#include "lobby/tutorial/LobbyFTUEDialog.h"
#include "lobby/tutorial/LobbyFTUEManager.h"
#include "lobby/tutorial/LobbyFTUETemplates.h"
#include "main/ScriptDriver.h"
#include "main/TutorialCommands.h"
#include "events/ui/PlayQueuedPopups.h"
#include "platform/storage/AppData.h"
#include "server/api/KeyValueStoreAPI.h"

using namespace LobbyTests;
using KeyValueStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;

namespace {

class LobbyTutorialTest : public LobbyFixture {
protected:
    LobbyTutorialTest() {
        for (auto& entry : LobbyFTUETemplates::Entries()) extraPopupEntries.push_back(entry);
    }
    void SetUp() override {
        LobbyFTUETemplates::Register(engine);
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        // The manager of the lobby scene, reading the simulator's content server.
        manager = Platform::GameObject::Create("LobbyFTUEManager")->AddComponent<LobbyFTUEManager>();
        manager->serverAddress = simulator->BaseUrl() + "/";
        Ostrel::Events::EventDispatcher::AddListener("USER_PROFILE_PIC_LOADED", pic_);
    }
    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("USER_PROFILE_PIC_LOADED", pic_);
        if (manager) manager->Object().Destroy();
        LobbyFixture::TearDown();
    }
    void SignedInNewGuest() {
        StartLobby();
        AcceptTerms();
        ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") > 0; }));
        ASSERT_TRUE(RunUntil([&] { return manager->IsDownloadAttempted(); }));
        // The lobby loads this player's data again after the sign-in; until then nothing is known.
        ASSERT_TRUE(RunUntil([&] { return lobby->GetTutorialStatus() != LobbyManager::TutorialStatus::Waiting; }));
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(5);
    }
    LobbyFTUEDialog* Tutorial() const { return dynamic_cast<LobbyFTUEDialog*>(Dialog(DialogName::LOBBY_FTUE)); }

    LobbyFTUEManager* manager = nullptr;
    int afterTutorial = 0;
    std::vector<bool> picsLoaded;

private:
    void OnPic(const Ostrel::Events::IEvent& event) {
        if (auto* loaded = dynamic_cast<const Morrowgate::KestroCasino::UserProfilePicLoadedEvent*>(&event))
            picsLoaded.push_back(loaded->success);
    }
    Ostrel::Events::Callback pic_{this, &LobbyTutorialTest::OnPic};
};

} // namespace

TEST_F(LobbyTutorialTest, ANewPlayerGetsTheTutorialAndItsEndOffersWhatComesNext) {
    SignedInNewGuest();
    EXPECT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Needed);
    EXPECT_TRUE(lobby->areFTUEAssetsLoaded) << "the configuration started the download and its end was heard";
    ASSERT_TRUE(lobby->IsTutorialArtPresent());
    lobby->StartRoutine(lobby->CheckTutorialStatus([this] { afterTutorial++; }));
    ASSERT_TRUE(RunUntil([&] { return Tutorial() && Tutorial()->IsOpenComplete(); }));
    EXPECT_EQ(afterTutorial, 0) << "what comes next waits for the tutorial's end";
    for (int page = 0; page < 3; ++page) Tutorial()->OnNextButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return afterTutorial == 1; }));
    EXPECT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Done);
    EXPECT_EQ(KeyValueStore::UserDataDict["data.tutorial"], "true");
}

TEST_F(LobbyTutorialTest, APlayerWhoHasSeenItOrAMissingArtGoesStraightOn) {
    SignedInNewGuest();
    KeyValueStore::UserDataDict["data.tutorial"] = "true";
    lobby->StartRoutine(lobby->CheckTutorialStatus([this] { afterTutorial++; }));
    Frames(3);
    EXPECT_EQ(afterTutorial, 1);
    EXPECT_EQ(Tutorial(), nullptr);

    KeyValueStore::UserDataDict.erase("data.tutorial");
    manager->pages.clear();
    lobby->StartRoutine(lobby->CheckTutorialStatus([this] { afterTutorial++; }));
    Frames(3);
    EXPECT_EQ(afterTutorial, 2);
    EXPECT_EQ(Tutorial(), nullptr);
}

// A second check while the first one's tutorial is up (open, or waiting in the popup queue while
// the queue plays) makes no second tutorial; what comes after it follows the one tutorial's end.
TEST_F(LobbyTutorialTest, ASecondCheckMakesNoSecondTutorial) {
    for (const bool queuePlaying : {false, true}) {
        SCOPED_TRACE(queuePlaying ? "while the popup queue plays" : "with the tutorial open");
        if (queuePlaying) {
            // The title goes through the queue, so the queue is playing when the checks open theirs.
            ASSERT_NE(popups->CreatePopup(DialogName::TITLE, {.addToQueue = true}), nullptr);
            Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::PlayQueuedPopups());
            ASSERT_TRUE(RunUntil([&] { return Dialog(DialogName::TITLE) != nullptr; }));
            ASSERT_TRUE(popups->IsPlayingQueue());
        } else {
            SignedInNewGuest();
        }
        int first = 0, second = 0;
        lobby->StartRoutine(lobby->CheckTutorialStatus([&] { first++; }));
        Frames(2);
        lobby->StartRoutine(lobby->CheckTutorialStatus([&] { second++; }));
        Frames(2);
        EXPECT_TRUE(lobby->IsTutorialShowing());
        EXPECT_EQ(second, 0) << "what follows the second check waits for the tutorial's end";
        if (queuePlaying) popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        ASSERT_TRUE(RunUntil([&] { return Tutorial() && Tutorial()->IsOpenComplete(); }));
        for (int page = 0; page < 3; ++page) Tutorial()->OnNextButtonClicked();
        ASSERT_TRUE(RunUntil([&] { return first == 1 && second == 1; }));
        Frames(60);
        EXPECT_EQ(Tutorial(), nullptr) << "no second tutorial followed the first";
        EXPECT_FALSE(lobby->IsTutorialShowing());
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        // The same player again, as new.
        KeyValueStore::UserDataDict.erase("data.tutorial");
        ASSERT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Needed);
    }
}

// The script's check after the lobby's own has opened the tutorial says so and opens nothing.
TEST_F(LobbyTutorialTest, TheScriptCheckDoesNotOpenASecondTutorial) {
    SignedInNewGuest();
    int afterLobbys = 0;
    lobby->StartRoutine(lobby->CheckTutorialStatus([&] { afterLobbys++; }));
    ASSERT_TRUE(RunUntil([&] { return Tutorial() && Tutorial()->IsOpenComplete(); }));
    Kestro::RegisterTutorialScriptCommands();
    Kestro::ScriptDriver script;
    std::string error;
    ASSERT_TRUE(Kestro::ScriptDriver::Parse("tutorial check 5\n", script, error)) << error;
    std::vector<std::string> out;
    for (int i = 0; i < 600 && !script.Finished(); ++i) {
        Frames(1);
        script.Advance(engine, [&](const std::string& line) { out.push_back(line); });
    }
    ASSERT_TRUE(script.Finished());
    const auto said = [&](const std::string& text) {
        return std::any_of(out.begin(), out.end(), [&](const auto& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(said("tutorial: already open"));
    EXPECT_TRUE(said("tutorial: page 1 of"));
    EXPECT_FALSE(said("daily bonus comes next")) << "the script's check ran its after-step over the open tutorial";
    for (int page = 0; page < 3; ++page) Tutorial()->OnNextButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return afterLobbys == 1; }));
    Frames(60);
    EXPECT_EQ(Tutorial(), nullptr);
}

// Before any sign-in the player's data is not known: the check gives up at its bound.
TEST_F(LobbyTutorialTest, TheWaitForThePlayersDataIsBounded) {
    // The player's data is held back past the bound.
    TestSupport::SimulatorAdmin(simulator->BaseUrl())
        .Route("POST", "/getalluserdata", TestSupport::SimulatorAnswer::Json({{"msg", "ok"}}).DelayMs(15000));
    StartLobby();
    Frames(2);
    ASSERT_EQ(lobby->GetTutorialStatus(), LobbyManager::TutorialStatus::Waiting);
    lobby->tutorialDataWaitSeconds = 1;
    lobby->StartRoutine(lobby->CheckTutorialStatus([this] { afterTutorial++; }));
    for (int i = 0; i < 300 && afterTutorial == 0; ++i) Frames(1, 0.01);
    EXPECT_EQ(afterTutorial, 1);
    EXPECT_EQ(Tutorial(), nullptr);
    const auto lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const auto& l) { return l.find("did not arrive in time") != std::string::npos; }));
}

TEST_F(LobbyTutorialTest, AGuestsPictureIsLoadedAtOnceWithoutARequest) {
    StartLobby();
    Frames(2);
    const auto graphRequests = Requests("/graph").size();
    lobby->SetUserAvatar();
    EXPECT_EQ(picsLoaded, std::vector<bool>{true});
    EXPECT_EQ(Requests("/graph").size(), graphRequests);
}

// Icon names come from a manifest: only plain file names inside the data folder are read or written.
TEST_F(LobbyTutorialTest, TheAvatarTableReadsIconFilesAndRefusesNamesThatLeaveTheDataFolder) {
    StartLobby();
    Frames(2);
    static constexpr char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0";
    const std::string png(kPng, sizeof kPng - 1);
    EXPECT_TRUE(lobby->WriteToDisk(png, "profile/cat.png"));
    EXPECT_TRUE(std::filesystem::exists(Platform::AppData::Path() / "cat.png"));
    EXPECT_FALSE(lobby->WriteToDisk(png, "profile/../escaped.png"));
    EXPECT_FALSE(lobby->WriteToDisk(png, "/tmp/escaped.png"));
    EXPECT_FALSE(std::filesystem::exists(Platform::AppData::Path().parent_path() / "escaped.png"));

    using Morrowgate::KestroCasino::AvatarDetails;
    Morrowgate::KestroCasino::VersionDetails version;
    version.Avatars = {AvatarDetails{"cat", "profile/cat.png"}, AvatarDetails{"dog", "profile/dog.png"},
                       AvatarDetails{"short", "cat.png"}, AvatarDetails{"up", "profile/../settings.sqlite"}};
    lobby->serverAvatarImageJson.IconVersionDetails = {version};
    lobby->BuildAvatarTable();
    const std::string server = simulator->BaseUrl() + "/";
    ASSERT_EQ(lobby->avatarSprites.size(), 3u) << "an icon shorter than its folder is skipped";
    ASSERT_NE(lobby->avatarSprites[server + "profile/cat.png"], nullptr);
    EXPECT_EQ(lobby->avatarSprites[server + "profile/cat.png"]->size.x, 150);
    EXPECT_EQ(lobby->avatarSprites[server + "profile/dog.png"], nullptr) << "a missing file gives no image";
    EXPECT_EQ(lobby->avatarSprites[server + "profile/../settings.sqlite"], nullptr);
    std::filesystem::remove(Platform::AppData::Path() / "cat.png");
}

// A social picture that never arrives must not keep the override polling for ever.
TEST_F(LobbyTutorialTest, TheAvatarOverrideGivesUpAtItsBound) {
    StartLobby();
    Frames(2);
    FacebookHandler::Instance()->picDownloaded = false;
    lobby->avatarOverrideWaitSeconds = 2;
    auto handle = lobby->StartRoutine(lobby->WaitToOverrideAvatar());
    for (int i = 0; i < 100 && handle.IsRunning(); ++i) Frames(1, 0.1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(picsLoaded.empty()) << "nothing was overridden";
}
