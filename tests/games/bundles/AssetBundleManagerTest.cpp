// The lobby art applied from bundles made in memory: the theme's pictures, lights and music,
// the leaderboard page, banners at fixed places, glows and the event lobby's animations.
#include <gtest/gtest.h>

#include "LobbyArtFakes.h"
#include "audio/AudioManager.h"
#include "audio/SoundLibrary.h"
#include "games/bundles/AssetBundleManager.h"
#include "games/bundles/AssetBundleSkeletonGraphic.h"
#include "games/bundles/SkeletonAnimationTest.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace LobbyArtTests;
using namespace Morrowgate::KestroCasino;
using Platform::GameObject;
using Platform::UI::Image;
using Platform::UI::SkeletonAnimation;

namespace {

// Hands bundles built in memory straight to the manager's setters and reads the effect back from
// scene objects, posted events and the fake lobby's call list. A test plants pictures or skeleton
// graphics in the manager's fields first and calls the setter afterwards, since the setter writes
// to what it finds there. Planted art carries names that begin with "scene-", so such a name after
// the call shows that the setter left the object as it was. No server or file takes part.
class AssetBundleManagerTest : public TestSupport::EngineFixture {
protected:
    // The log switch is global, so TearDown turns it on again. A failed ASSERT here makes gtest
    // skip the test body, which may therefore use manager without a check of its own.
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        manager = AssetBundleManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { Platform::Log::SetDefaultSinkEnabled(true); }

    // The 1 by 1 picture named after its object makes a replaced picture and a kept one tell apart
    // by SpriteName() alone.
    Image* MakeImage(const std::string& name) {
        auto* image = GameObject::Create(name)->AddComponent<Image>();
        image->SetSprite(Platform::UI::Sprite::Create("scene-" + name, 1, 1));
        return image;
    }
    // With a parent the graphic becomes a child object, the shape in which the banner test lets
    // GraphicOf find it. The single animation "idle" is the name the animation tryer's test plays.
    SkeletonAnimation* MakeGraphic(const std::string& name, GameObject* parent = nullptr) {
        auto* graphic = GameObject::Create(name, parent)->AddComponent<SkeletonAnimation>();
        graphic->skeletonData = Platform::UI::SkeletonData::Create("scene-" + name, {{"idle", 1.0f}});
        return graphic;
    }
    // Gives a dash for a null graphic and for one without data, so a failed expectation prints a
    // readable mismatch instead of crashing on a null pointer.
    static std::string DataName(const SkeletonAnimation* graphic) {
        return graphic && graphic->skeletonData ? graphic->skeletonData->name : "-";
    }

    // Built with the fixture, before SetUp runs, so the lobby is in place when a test calls its
    // first setter. Its calls are kept in order as plain words, which lets one comparison check
    // both what was called and the sequence.
    FakeLobby lobby;
    AssetBundleManager* manager = nullptr;
};

TEST_F(AssetBundleManagerTest, AFullThemePostsEveryPictureInOrderLightsTheLobbyAndReplacesTheMusic) {
    auto* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    Frames(1);
    std::vector<BundleAsset> assets;
    // The bundle is filled from the manager's own table, so no picture is missing even when the
    // table changes. The literal lines checked below still pin three of the key and name pairs and
    // their places.
    for (const auto& [key, name] : manager->ThemeImages) assets.push_back(SpriteAsset(name));
    assets.push_back(AudioAsset("theme_audio"));
    // Must exist before the setter runs, because the events are posted during that call.
    EventLog log({"THEME_IMAGE_DOWNLOADED"});

    manager->SetLobbyTheme(Bundle(assets));

    // One line for each picture; the audio asset in the same bundle posts none.
    ASSERT_EQ(log.lines.size(), 13u);
    EXPECT_EQ(log.lines.front(), "THEME_IMAGE_DOWNLOADED topBarBG TopBar-BG-holiday");
    EXPECT_EQ(log.lines[8], "THEME_IMAGE_DOWNLOADED bottomBarBG BottomBarBG-holiday");
    EXPECT_EQ(log.lines.back(), "THEME_IMAGE_DOWNLOADED holidayLights4 holiday-lights-4");
    EXPECT_EQ(lobby.calls, (std::vector<std::string>{"lights on", "lights play"}));
    // 70 frames of 1/60 second make about 1.17 seconds of engine time. The check below asks for at
    // least three ticks, not an exact count, so it does not depend on which frame a tick falls in.
    Frames(70, 1.0 / 60);
    EXPECT_GE(lobby.lightTicks, 3) << "the light show runs as a routine of the manager";

    // Looked up again after the theme is set, because the setter replaces the library's entry for
    // the lobby music; volume, loop and type below belong to the new entry, not just its clip.
    auto music = audio->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY);
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->audioClip, nullptr);
    EXPECT_EQ(music->audioClip->name, "theme_audio");
    EXPECT_FLOAT_EQ(music->volume, 0.4f);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->type, SoundType::MUSIC);
}

TEST_F(AssetBundleManagerTest, OneLightPictureSwitchesTheLightsOnAndPostsOnlyItsKey) {
    EventLog log({"THEME_IMAGE_DOWNLOADED"});
    // A single light picture of the set is enough to start the lights. The unrelated sprite
    // matches no name in the table and is passed over without an event.
    manager->SetLobbyTheme(Bundle({SpriteAsset("holiday-lights-2"), SpriteAsset("unrelated")}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"THEME_IMAGE_DOWNLOADED holidayLights2 holiday-lights-2"}));
    EXPECT_EQ(lobby.calls, (std::vector<std::string>{"lights on", "lights play"}));
}

TEST_F(AssetBundleManagerTest, AThemeWithoutLightsOrMusicSwitchesTheLightsOffAndKeepsTheMusic) {
    auto* audio = AudioManager::Instance();
    Frames(1);
    // Kept to compare the entry itself later: a new entry with equal content would fail the test
    // too.
    auto before = audio->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY);
    manager->SetLobbyTheme(Bundle({SpriteAsset("TopBar-BG-holiday")}));
    EXPECT_EQ(lobby.calls, (std::vector<std::string>{"lights off"}));
    EXPECT_EQ(audio->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY), before);
}

TEST_F(AssetBundleManagerTest, EventTilesAreHandedOutRoundRobinAndEndAtTheFirstGap) {
    EXPECT_EQ(manager->GetNextEventTile(), nullptr) << "no tiles before the leaderboard step";
    // GameTile5 is left out on purpose. The search counts up from 1 and stops at the first missing
    // number, so the list holds 4 tiles and GameTile6 is not taken although the bundle has it.
    std::vector<BundleAsset> assets{SpriteAsset("GameTile1"), SpriteAsset("GameTile2"), SpriteAsset("GameTile3"),
                                    SpriteAsset("GameTile4"), SpriteAsset("GameTile6")};
    manager->SetLeaderboardEvent(Bundle(assets));
    ASSERT_TRUE(manager->tileSprites);
    ASSERT_EQ(manager->tileSprites->size(), 4u);

    // A second bundle replaces the tile list and does not add to it: three tiles remain, not
    // seven.
    manager->SetLeaderboardEvent(Bundle({SpriteAsset("GameTile1"), SpriteAsset("GameTile2"), SpriteAsset("GameTile3")}));
    // Set by hand so that the order below starts at the first tile whatever the setter does with
    // the counter.
    manager->currentTile = 0;
    std::vector<std::string> handed;
    // Four calls on three tiles take the places 0, 1, 2 and 0 again, which leaves the counter at
    // 1.
    for (int i = 0; i < 4; ++i) handed.push_back(manager->GetNextEventTile()->name);
    EXPECT_EQ(handed, (std::vector<std::string>{"GameTile1", "GameTile2", "GameTile3", "GameTile1"}));
    EXPECT_EQ(manager->currentTile, 1);

    // The counter still comes from the longer list, so the empty case has to be caught before a
    // tile is picked by position.
    manager->SetLeaderboardEvent(Bundle({}));
    EXPECT_EQ(manager->GetNextEventTile(), nullptr) << "an empty tile list hands out nothing";
}

TEST_F(AssetBundleManagerTest, LeaderboardPicturesAreSetAndMissingDecorationsHidden) {
    // A reference to the manager's own structure: objects assigned through it are the ones the
    // setter fills. A copy would leave the manager with nothing to write to.
    auto& page = manager->leaderboardPage;
    page.bg = MakeImage("bg");
    page.rankBg = MakeImage("rankBg");
    page.title = MakeImage("title");
    page.left = MakeImage("left");
    page.right = MakeImage("right");
    page.gameTileMid = MakeImage("gameTileMid");
    page.eventNavButton = MakeGraphic("nav");
    auto& dialog = manager->eventLeaderboardWinDialogDecorations;
    dialog.backing = MakeImage("backing");
    dialog.topLeftDecoration = MakeImage("topLeft");

    // EventBacking serves both page.bg and page.rankBg. No art is given for the title, the right
    // decoration, the middle tile or the dialog's top left decoration, which sets up the two ways
    // of treating a gap checked below.
    manager->SetLeaderboardEvent(Bundle({SpriteAsset("EventBacking"), SpriteAsset("DecorationLeft"),
                                         SpriteAsset("Dialog-EventBackingNoPanel"), SkeletonAsset("NavEventButton_SkeletonData"),
                                         MaterialAsset("NavEventButton_Material"), SkeletonAsset("GameTileSheen_SkeletonData"),
                                         MaterialAsset("GameTileSheen_Material")}));

    EXPECT_EQ(page.bg->SpriteName(), "EventBacking");
    EXPECT_EQ(page.rankBg->SpriteName(), "EventBacking");
    EXPECT_EQ(page.title->SpriteName(), "scene-title") << "a missing logo keeps the scene's picture";
    EXPECT_TRUE(page.left->Enabled());
    EXPECT_EQ(page.left->SpriteName(), "DecorationLeft");
    // A decoration without art is disabled, whereas the title above stays visible with its old
    // picture.
    EXPECT_FALSE(page.right->Enabled());
    EXPECT_FALSE(page.gameTileMid->Enabled());
    EXPECT_TRUE(dialog.backing->Enabled());
    EXPECT_FALSE(dialog.topLeftDecoration->Enabled());
    EXPECT_EQ(DataName(page.eventNavButton), "NavEventButton_SkeletonData");
    // Materials from the fakes are plain text, "material " and the asset's name, so they compare
    // as strings.
    EXPECT_EQ(page.eventNavButton->material, "material NavEventButton_Material");
    EXPECT_EQ(DataName(nullptr), "-");
    // The sheen art is not put on a graphic in this test; the manager keeps it and gives it out
    // through these two getters.
    ASSERT_NE(manager->GetTileSheenData(), nullptr);
    EXPECT_EQ(manager->GetTileSheenMat(), "material GameTileSheen_Material");
}

// Banner art is found by position: 4 and 5 for the event banner, 10 and 11 for the machine banner.
TEST_F(AssetBundleManagerTest, BannerArtIsTakenByPositionAndAShortBundleLeavesTheTemplate) {
    auto* banner = GameObject::Create("Banner");
    MakeGraphic("Figure", banner);
    auto* eventBanner = GameObject::Create("EventBanner");
    MakeGraphic("Figure", eventBanner);
    manager->bannerTemplate = banner;
    manager->eventBannerTemplate = eventBanner;

    std::vector<BundleAsset> shortBundle;
    // Fills six places with sprites first, so that the material and skeleton written over places 4
    // and 5 are the only art of the right kind.
    for (int i = 0; i < 6; ++i) shortBundle.push_back(SpriteAsset("part" + std::to_string(i)));
    shortBundle[4] = MaterialAsset("Event_Material");
    shortBundle[5] = SkeletonAsset("Event_SkeletonData");
    manager->SetBanners(Bundle(shortBundle));
    EXPECT_EQ(DataName(AssetBundleManager::GraphicOf(banner)), "scene-Figure") << "six assets: no machine banner art";
    EXPECT_EQ(DataName(AssetBundleManager::GraphicOf(eventBanner)), "Event_SkeletonData");

    // Keeps the event art at 4 and 5 and grows the bundle to twelve, the smallest size that has a
    // place 11.
    auto full = shortBundle;
    for (int i = 6; i < 12; ++i) full.push_back(SpriteAsset("part" + std::to_string(i)));
    full[10] = MaterialAsset("Banner_Material");
    full[11] = SkeletonAsset("Banner_SkeletonData");
    manager->SetBanners(Bundle(full));
    EXPECT_EQ(DataName(AssetBundleManager::GraphicOf(banner)), "Banner_SkeletonData");
    EXPECT_EQ(AssetBundleManager::GraphicOf(banner)->material, "material Banner_Material");

    auto swapped = full;
    // Only the two places change; the assets keep their names, so a lookup by name would still
    // find them and fail the check below.
    std::swap(swapped[10], swapped[11]);
    // The event banner now serves as both templates. The event step puts Event_SkeletonData on it
    // again, and the machine step would overwrite that with Banner_SkeletonData if it took the
    // swapped pair.
    manager->bannerTemplate = eventBanner;
    manager->SetBanners(Bundle(swapped));
    EXPECT_EQ(DataName(AssetBundleManager::GraphicOf(eventBanner)), "Event_SkeletonData")
        << "art of the wrong kind at its place is not taken";
}

TEST_F(AssetBundleManagerTest, GlowsTakeTheirArtAndCountAsLoaded) {
    manager->eventGlows = MakeGraphic("Glow");
    manager->squareEventGlows = MakeGraphic("SquareGlow");
    EXPECT_FALSE(manager->glowsLoaded);
    // Unlike the banner art, glow art is found by name. The square glow's material does not follow
    // the pattern of the other three names, so it cannot be derived from its skeleton's name.
    manager->SetGlows(Bundle({SkeletonAsset("EventGlow_SkeletonData"), MaterialAsset("EventGlow_Material"),
                              SkeletonAsset("SquareEventGlow_SkeletonData"), MaterialAsset("skeleton_square_Material")}));
    EXPECT_TRUE(manager->glowsLoaded);
    EXPECT_EQ(DataName(manager->eventGlows), "EventGlow_SkeletonData");
    EXPECT_EQ(DataName(manager->squareEventGlows), "SquareEventGlow_SkeletonData");
    EXPECT_EQ(manager->squareEventGlows->material, "material skeleton_square_Material");
}

TEST_F(AssetBundleManagerTest, TheEventLobbyArtReachesItsObjectsAndTheGraphicsThatWaitForIt) {
    auto* column = MakeGraphic("Column");
    auto* character = MakeGraphic("Character");
    // Ties each scene object to the key of the art it shall receive; the setter reaches column and
    // character through these pairs.
    manager->eventLobbyList = {{&column->Object(), AssetBundleManager::AssetKey::EVENT_LOBBY_COLUMN},
                               {&character->Object(), AssetBundleManager::AssetKey::EVENT_LOBBY_CHARACTER}};
    // Not in the list above: this graphic gets its art through the copier component, which takes
    // whatever belongs to its key once the event is posted.
    auto* waiting = MakeGraphic("Waiting");
    auto* copier = waiting->Object().AddComponent<AssetBundleSkeletonGraphic>();
    copier->graphicKey = AssetBundleManager::AssetKey::EVENT_LOBBY_CHARACTER;
    int callbacks = 0;
    copier->SetCallback([&] { ++callbacks; });
    Frames(1);
    EXPECT_EQ(manager->GetBundle(AssetBundleManager::BundleType::eventLobby), nullptr);
    EventLog log({"EVENT_LOBBY_ASSETS_LOADED"});

    // One material is shared by the lobby graphics, while each has skeleton data of its own.
    manager->SetEventLobby(Bundle({MaterialAsset("EventLobby_Material"), SkeletonAsset("Column_SkeletonData"),
                                   SkeletonAsset("Character_SkeletonData"), SpriteAsset("EventHeader")}));

    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(manager->isEventLobbyLoaded);
    ASSERT_NE(manager->GetBundle(AssetBundleManager::BundleType::eventLobby), nullptr);
    EXPECT_EQ(DataName(column), "Column_SkeletonData");
    EXPECT_EQ(column->material, "material EventLobby_Material");
    EXPECT_EQ(manager->leftTitleSprite->name, "EventHeader");
    // No frame has run since the setter, so the copy is made while the event is being posted; only
    // the callback is put off.
    EXPECT_EQ(DataName(waiting), "Character_SkeletonData");
    EXPECT_EQ(callbacks, 0) << "the callback waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(callbacks, 1);

    // Enabled after the art is in: copied at once; the listener is gone, so a second post does nothing.
    auto* late = MakeGraphic("Late");
    late->Object().AddComponent<AssetBundleSkeletonGraphic>()->graphicKey = AssetBundleManager::AssetKey::EVENT_LOBBY_COLUMN;
    EXPECT_EQ(DataName(late), "Column_SkeletonData");
    manager->SetEventLobby(Bundle({}));
    Frames(1);
    EXPECT_EQ(callbacks, 1);
}

} // namespace

namespace {

TEST_F(AssetBundleManagerTest, TheAnimationTryerPlaysAKnownNameAndIgnoresAnUnknownOne) {
    auto* graphic = MakeGraphic("Tryer");
    // Builds the animation state from the skeleton data, which has to happen before the tryer
    // plays a name on it.
    graphic->Initialize(true);
    auto* tryer = graphic->Object().AddComponent<SkeletonAnimationTest>();
    // Set ahead of the name, because SetAnimName starts the animation at once and the track takes
    // its loop flag then.
    tryer->Loop = true;
    tryer->SetAnimName("idle");
    auto current = graphic->State().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AnimationName(), "idle");
    EXPECT_TRUE(current->loop);
    // An unknown name must leave track 0 as it is; clearing the track or throwing would both break
    // the check below.
    tryer->SetAnimName("no-such-animation");
    EXPECT_EQ(graphic->State().GetCurrent(0)->AnimationName(), "idle");
}

} // namespace
