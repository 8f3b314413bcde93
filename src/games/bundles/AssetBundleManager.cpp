/*
 * Dresses the lobby and its event pages with art from asset bundles. Each setter takes one bundle,
 * finds its assets by fixed position for the banners and by name for the rest, and gives them to
 * scene objects, keeps them for later readers or announces them by event. OnCreated must have
 * filled ThemeImages before SetLobbyTheme runs, and OnStarted must have filled eventLobby before
 * SetEventLobby. The tiles kept by SetLeaderboardEvent are dealt out by GetNextEventTile, and
 * GetBundle gives out the event lobby's objects once their art is in.
 */
#include "games/bundles/AssetBundleManager.h"

#include <string>

#include "audio/AudioManager.h"
#include "events/lobby/EventLobbyAssetsLoadedEvent.h"
#include "events/lobby/ThemeImageDownloadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "games/bundles/LobbyArtLink.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Platform::Bundles::AssetKind;

namespace {

// Gives a figure new art and starts it again from its setup.
void Reskin(Platform::UI::SkeletonAnimation* graphic, Platform::UI::SkeletonDataPtr data, std::string material) {
    if (!graphic) return;
    // Missing data leaves the figure its present skeleton. Initialize comes last so that the
    // restart uses the new data and material.
    if (data) graphic->skeletonData = std::move(data);
    graphic->material = std::move(material);
    graphic->Initialize(true);
}

// For optional decorations: a sprite the bundle lacks hides the image, so nothing from an earlier
// event stays on screen.
void Show(Platform::UI::Image* image, Platform::UI::SpritePtr sprite) {
    if (!image) return;
    if (sprite) image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
}

// For the fixed parts of a page: a missing sprite leaves the image as it was, unlike Show, which
// would hide it.
void Place(Platform::UI::Image* image, const Platform::UI::SpritePtr& sprite) {
    if (image && sprite) image->SetSprite(sprite);
}

// The skeleton data at one position and the material at another, or why they are not there.
bool ArtAt(const Platform::Bundles::Bundle& bundle, std::size_t dataAt, std::size_t materialAt,
           Platform::UI::SkeletonDataPtr& data, std::string& material) {
    const auto* dataAsset = bundle.AssetAt(dataAt);
    const auto* materialAsset = bundle.AssetAt(materialAt);
    if (!dataAsset || !materialAsset || dataAsset->kind != AssetKind::Skeleton ||
        materialAsset->kind != AssetKind::Material || !dataAsset->skeleton)
        return false;
    // The outputs are written only after every check has passed, so a failed call leaves the
    // caller's values untouched.
    data = dataAsset->skeleton;
    material = materialAsset->bytes;
    return true;
}

} // namespace

void AssetBundleManager::OnCreated() {
    SceneSingleton::OnCreated();
    // The left side is the key sent out with each theme image, the right side the asset's name in
    // the bundle. SetLobbyTheme looks for "lights" in the keys, so renaming the last four would
    // keep the holiday lights off.
    ThemeImages = {
        {"topBarBG", "TopBar-BG-holiday"},
        {"topBarCenter", "TopBar-CenterBG-1-holiday"},
        {"lobbyTabsFG", "Tab-FG-holiday"},
        {"lobbyTabsBG", "Left-Bar-holiday"},
        {"rightBarLobbyBG", "Bar2_holiday"},
        {"rightBarGameBG", "Bar2_game_holiday"},
        {"persistentTemplate", "Template-holiday"},
        {"persistentHeader", "Header-holiday"},
        {"bottomBarBG", "BottomBarBG-holiday"},
        {"holidayLights1", "holiday-lights-1"},
        {"holidayLights2", "holiday-lights-2"},
        {"holidayLights3", "holiday-lights-3"},
        {"holidayLights4", "holiday-lights-4"},
    };
}

void AssetBundleManager::OnStarted() {
    // Turns the scene's list into a map for lookup by key. With emplace, the first of two entries
    // with the same key stays.
    for (const auto& entry : eventLobbyList) eventLobby.emplace(entry.assetKey, entry.assetObject);
}

// Prefers the object's own figure to one in its children. Null in gives null out, which Reskin
// accepts, so callers can chain the two without checks.
Platform::UI::SkeletonAnimation* AssetBundleManager::GraphicOf(Platform::GameObject* object) {
    if (!object) return nullptr;
    if (auto* own = object->GetComponent<Platform::UI::SkeletonAnimation>()) return own;
    return object->GetComponentInChildren<Platform::UI::SkeletonAnimation>(true);
}

// The art pipeline puts the banner art at fixed places; a bundle laid out otherwise leaves
// the template as it was rather than reading past its end.
void AssetBundleManager::SetBanners(const Bundle& bundle) {
    Platform::UI::SkeletonDataPtr data;
    std::string material;
    // The skeleton data sits one place after its material, here 11 after 10 and below 5 after 4.
    // The two banners are independent: if one pair is missing, the other is still applied.
    if (ArtAt(bundle, 11, 10, data, material)) Reskin(GraphicOf(bannerTemplate), data, material);
    else
        OstrelLogger::Warning("AssetBundleManager - the banners bundle (" + std::to_string(bundle.AssetCount()) +
                              " assets) has no banner art at entries 10 and 11");
    if (ArtAt(bundle, 5, 4, data, material)) Reskin(GraphicOf(eventBannerTemplate), data, material);
    else
        OstrelLogger::Warning("AssetBundleManager - the banners bundle (" + std::to_string(bundle.AssetCount()) +
                              " assets) has no event banner art at entries 4 and 5");
}

void AssetBundleManager::SetLeaderboardEvent(const Bundle& bundle) {
    auto& page = leaderboardPage;
    const auto navData = bundle.LoadSkeletonData("NavEventButton_SkeletonData");
    const auto navMat = bundle.LoadMaterial("NavEventButton_Material").value_or("");
    // Both layouts of the button get the same art, and either may be unset because Reskin skips
    // null.
    Reskin(page.eventNavButton, navData, navMat);
    Reskin(page.EventNavButtonIpad, navData, navMat);

    sheenMat = bundle.LoadMaterial("GameTileSheen_Material").value_or("");
    sheenData = bundle.LoadSkeletonData("GameTileSheen_SkeletonData");

    const auto backing = bundle.LoadSprite("EventBacking");
    Place(page.bg, backing);
    Place(page.rankBg, backing);
    Place(page.title, bundle.LoadSprite("EventLogo"));
    Place(page.rewardTable, bundle.LoadSprite("PrizeListBox"));
    Place(page.rewardTableGrey, bundle.LoadSprite("PrizeListBoxOff"));

    std::vector<Platform::UI::SpritePtr> tiles;
    // Tiles are numbered from 1 without gaps, and the first missing number ends the search. With
    // GameTile1, GameTile2 and GameTile4 in the bundle, two tiles are kept.
    for (int number = 1;; ++number) {
        auto tile = bundle.LoadSprite("GameTile" + std::to_string(number));
        if (!tile) break;
        tiles.push_back(std::move(tile));
    }
    // The whole list is replaced, so tiles of different events never mix. currentTile is not reset
    // here; GetNextEventTile copes with an index beyond a shorter new list.
    tileSprites = std::move(tiles);

    Show(page.left, bundle.LoadSprite("DecorationLeft"));
    Show(page.right, bundle.LoadSprite("DecorationRight"));
    Show(page.leftT, bundle.LoadSprite("TitleVertical-L"));
    Show(page.rightT, bundle.LoadSprite("TitleVertical-R"));
    Show(page.gameTileMid, bundle.LoadSprite("GameTileBacking"));

    auto& dialog = eventLeaderboardWinDialogDecorations;
    Show(dialog.topLeftDecoration, bundle.LoadSprite("Dialog-TopDecorationLeft"));
    Show(dialog.topRightDecoration, bundle.LoadSprite("Dialog-TopDecorationRight"));
    Show(dialog.bottomLeftDecoration, bundle.LoadSprite("Dialog-BottomDecorationLeft"));
    Show(dialog.bottomRightDecoration, bundle.LoadSprite("Dialog-BottomDecorationRight"));
    Show(dialog.gameWinnerTile, bundle.LoadSprite("Dialog-GameWinnerTileBacking"));
    Show(dialog.backing, bundle.LoadSprite("Dialog-EventBackingNoPanel"));
}

void AssetBundleManager::SetGlows(const Bundle& bundle) {
    Reskin(eventGlows, bundle.LoadSkeletonData("EventGlow_SkeletonData"),
           bundle.LoadMaterial("EventGlow_Material").value_or(""));
    Reskin(squareEventGlows, bundle.LoadSkeletonData("SquareEventGlow_SkeletonData"),
           bundle.LoadMaterial("skeleton_square_Material").value_or(""));
    // Marks that a glow bundle has been applied, whether or not each asset was found in it.
    glowsLoaded = true;
}

void AssetBundleManager::SetEventLobby(const Bundle& bundle) {
    // All five parts share this one material; only their skeleton data differs.
    const auto material = bundle.LoadMaterial("EventLobby_Material").value_or("");
    const std::pair<AssetKey, const char*> parts[] = {
        {AssetKey::EVENT_LOBBY_COLUMN, "Column_SkeletonData"},
        {AssetKey::EVENT_LOBBY_COLUMN2, "Column2_SkeletonData"},
        {AssetKey::EVENT_LOBBY_LEFT_BOOKEND, "LeftBookend_SkeletonData"},
        {AssetKey::EVENT_LOBBY_RIGHT_BOOKEND, "RightBookend_SkeletonData"},
        {AssetKey::EVENT_LOBBY_CHARACTER, "Character_SkeletonData"},
    };
    for (const auto& [key, name] : parts) {
        auto found = eventLobby.find(key);
        // A part with no object in the scene list is passed over and the others still get their
        // art.
        if (found == eventLobby.end()) continue;
        Reskin(GraphicOf(found->second), bundle.LoadSkeletonData(name), material);
    }
    if (auto header = bundle.LoadSprite("EventHeader")) leftTitleSprite = header;
    // The flag must be set before the event goes out: a listener that answers by calling GetBundle
    // would otherwise get null.
    isEventLobbyLoaded = true;
    EventDispatcher::TriggerEvent(EventLobbyAssetsLoadedEvent());
}

void AssetBundleManager::SetLobbyTheme(const Bundle& bundle) {
    bool hasLights = false;
    for (const auto& [key, assetName] : ThemeImages) {
        auto sprite = bundle.LoadSprite(assetName);
        // A theme may bring only some of the images. Those it lacks send no event and do not count
        // towards the lights, so one light sprite found is enough to switch them on.
        if (!sprite) continue;
        if (Ostrel::Text::CaseInsensitive::ToLower(key).find("lights") != std::string::npos) hasLights = true;
        EventDispatcher::TriggerEvent(ThemeImageDownloadedEvent(sprite, key));
    }
    auto& lobby = LobbyArtLink::Current();
    lobby.SetHolidayLights(hasLights);
    if (hasLights) {
        // One light show at a time, however many themes arrive.
        holidayLightsRoutine_.Stop();
        // The lobby may have no light show to give, and then nothing is started.
        if (auto lights = lobby.PlayHolidayLights()) holidayLightsRoutine_ = StartRoutine(std::move(*lights));
    }
    // A theme without its own clip leaves the lobby music as it is.
    if (auto clip = bundle.LoadAudioClip(THEME_AUDIO)) {
        if (auto* audio = AudioManager::Instance()) audio->ReplaceAudioTrack(clip, "MUSIC_LOBBY", lobby.GetThemeVolume());
    }
}

// Deals the event tiles in turn, over and over, and gives null when there are none. With three
// tiles and currentTile at 0, the calls return tiles 0, 1 and 2; the index is then 3, out of
// range, so the next call returns tile 0.
Platform::UI::SpritePtr AssetBundleManager::GetNextEventTile() {
    if (!tileSprites || tileSprites->empty()) return nullptr;
    if (currentTile >= 0 && static_cast<std::size_t>(currentTile) < tileSprites->size()) return (*tileSprites)[currentTile++];
    // Set to 1, not 0, because the first tile is handed out by this very call. An index that is
    // negative or left over from a longer list also restarts here.
    currentTile = 1;
    return tileSprites->front();
}

// Null for any other bundle type, and for the event lobby until SetEventLobby has run. The pointer
// refers to the manager's own map, so callers must not free it or keep it beyond the manager's
// life.
const std::map<AssetBundleManager::AssetKey, Platform::GameObject*>*
AssetBundleManager::GetBundle(BundleType bundleType) const {
    if (bundleType == BundleType::eventLobby && isEventLobbyLoaded) return &eventLobby;
    return nullptr;
}

} // namespace Morrowgate::KestroCasino
