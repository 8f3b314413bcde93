/*
 * Checks how lobby banners react to theme events: they swap in a downloaded sprite when the key
 * matches, hide if marked so, and go back to a default on revert. Tests build changers, trigger
 * events through the static dispatcher and look at the images straight away, as delivery happens
 * within the trigger call. The last test goes in one step earlier, through the art manager that
 * turns a bundle into such events.
 */
#include <gtest/gtest.h>

#include "events/lobby/RevertThemeImageEvent.h"
#include "events/lobby/ThemeImageDownloadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/components/ThemeImageChanger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "games/bundles/AssetBundleManager.h"
#include "platform/bundles/Bundle.h"
#include "platform/ui/Texture2D.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;
using Morrowgate::KestroCasino::RevertThemeImageEvent;
using Morrowgate::KestroCasino::ThemeImageDownloadedEvent;
using Ostrel::Events::EventDispatcher;

namespace {

class ThemeImageChangerTest : public TestSupport::EngineFixture {
protected:
    // Two distinct sprites: every banner starts with the plain one, so a festive one on show can
    // only have come from an event.
    SpritePtr plain = Sprite::Create("plain_banner", 10, 10);
    SpritePtr festive = Sprite::Create("festive_banner", 10, 10);

    // Builds a banner with its key, flag and default in place before the build ends. A changer
    // without a default sprite gets null, which makes a revert leave its picture alone.
    ThemeImageChanger* MakeChanger(const std::string& key, bool setInactive, SpritePtr defaultSprite = nullptr) {
        ThemeImageChanger* changer = nullptr;
        engine.BuildTree([&] {
            auto* object = GameObject::Create("Banner_" + key);
            // The changer comes first: it finds the image once the whole object is made.
            changer = object->AddComponent<ThemeImageChanger>();
            object->AddComponent<Image>()->SetSprite(plain);
            changer->imageKey = key;
            changer->setInactive = setInactive;
            changer->defaultSprite = std::move(defaultSprite);
            return object;
        });
        return changer;
    }
    // The dispatcher is static and outlives the fixture's objects, so listeners left in it would
    // still be called by the next test's events.
    void TearDown() override { EventDispatcher::RemoveAllListeners(); }
};

TEST_F(ThemeImageChangerTest, TakesTheImageOfItsKeyWhateverTheLetterCase) {
    auto* changer = MakeChanger("Lobby_Background", false);
    auto* other = MakeChanger("top_bar", false);
    ASSERT_NE(changer->image, nullptr);
    // The event's key differs from the changer's in letter case only; the second changer shows
    // that the key still has to match.
    EventDispatcher::TriggerEvent(ThemeImageDownloadedEvent(festive, "LOBBY_background"));
    EXPECT_EQ(changer->image->GetSprite(), festive);
    EXPECT_EQ(other->image->GetSprite(), plain) << "another key leaves the picture";
    EXPECT_TRUE(other->Object().ActiveSelf());
}

// The key decides who takes the sprite, but not who hides: the second changer goes inactive on an
// event for a key that is not its own.
TEST_F(ThemeImageChangerTest, AChangerMarkedInactiveHidesAtTheFirstThemeImageOfAnyKey) {
    auto* own = MakeChanger("lights", true);
    auto* foreign = MakeChanger("lights_2", true);
    EventDispatcher::TriggerEvent(ThemeImageDownloadedEvent(festive, "LIGHTS"));
    EXPECT_EQ(own->image->GetSprite(), festive) << "its own key: takes the sprite, then hides";
    EXPECT_FALSE(own->Object().ActiveSelf());
    EXPECT_EQ(foreign->image->GetSprite(), plain);
    EXPECT_FALSE(foreign->Object().ActiveSelf());
}

// Both changers share a key and both take the festive sprite first, so the revert is the only
// thing that can part them.
TEST_F(ThemeImageChangerTest, RevertShowsTheDefaultOnlyWhenThereIsOne) {
    auto* withDefault = MakeChanger("banner", false, plain);
    auto* without = MakeChanger("banner", false);
    EventDispatcher::TriggerEvent(ThemeImageDownloadedEvent(festive, "banner"));
    EventDispatcher::TriggerEvent(RevertThemeImageEvent());
    EXPECT_EQ(withDefault->image->GetSprite(), plain);
    EXPECT_EQ(without->image->GetSprite(), festive);
}

TEST_F(ThemeImageChangerTest, ADestroyedChangerHearsNoMoreAndAnObjectWithoutImageIsLeftAlone) {
    auto* changer = MakeChanger("banner", false);
    GameObject::Destroy(&changer->Object());
    Frames(1);
    // A listener is looked up by its object and method together, so this asks about this one
    // changer and not about the event in general.
    EXPECT_FALSE(EventDispatcher::HasListener(
        "THEME_IMAGE_DOWNLOADED", Ostrel::Events::Callback(changer, &ThemeImageChanger::OnThemeImageDownloaded)));
    auto* bare = GameObject::Create("Bare")->AddComponent<ThemeImageChanger>();
    bare->imageKey = "banner";
    // The default is set so that the revert, too, has a sprite to show and must cope with the
    // missing image.
    bare->defaultSprite = plain;
    EventDispatcher::TriggerEvent(ThemeImageDownloadedEvent(festive, "banner"));
    EventDispatcher::TriggerEvent(RevertThemeImageEvent());
    EXPECT_EQ(bare->image, nullptr);
    EXPECT_TRUE(bare->Object().ActiveSelf());
}

} // namespace

namespace {

// The lobby art manager applies a theme bundle: each picture reaches the changers of its key.
TEST_F(ThemeImageChangerTest, AThemeBundleReachesTheChangersOfItsKeys) {
    auto* art = Morrowgate::KestroCasino::AssetBundleManager::Instance();
    ASSERT_NE(art, nullptr);
    auto* topBar = MakeChanger("TOPBARBG", false);
    auto* bottomBar = MakeChanger("bottomBarBG", false);
    auto* hider = MakeChanger("promo", true);
    // The picture's name has dashes and a suffix that the changer's key lacks; the art manager
    // makes the link between the two.
    Platform::Bundles::BundleAsset picture{"TopBar-BG-holiday", Platform::Bundles::AssetKind::Sprite, {}, {}, {}, {}};
    // The asset carries a texture and no ready sprite, so the sprite on the banner is made on the
    // way. That is why the checks compare its name and not a pointer.
    picture.texture = std::make_shared<const Texture2D>(Texture2D{"TopBar-BG-holiday", 16, 8, "png", 64});
    art->SetLobbyTheme(Platform::Bundles::Bundle({picture}));
    ASSERT_NE(topBar->image->GetSprite(), plain);
    EXPECT_EQ(topBar->image->SpriteName(), "TopBar-BG-holiday");
    EXPECT_EQ(bottomBar->image->GetSprite(), plain) << "its picture is not in the bundle";
    // No picture has the key promo, yet the banner hides, because the top bar's event is enough
    // for a changer marked inactive.
    EXPECT_FALSE(hider->Object().ActiveSelf());
}

} // namespace
