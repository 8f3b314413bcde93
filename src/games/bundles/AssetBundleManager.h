#pragma once
// Applies downloaded lobby art to the lobby: the banner and glow templates, the event
// leaderboard page, the event lobby's animations and the lobby theme (pictures, holiday lights,
// music). The lobby's event column and tiles read its templates and ask it for tile pictures.
// Main thread only; a scene singleton that persists.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/SceneSingleton.h"
#include "platform/bundles/Bundle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/SkeletonData.h"
#include "platform/ui/Sprite.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Image;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class AssetBundleManager : public SceneSingleton<AssetBundleManager> {
public:
    using Bundle = Platform::Bundles::Bundle;

    enum class BundleType { eventLobby = 0 };
    enum class AssetKey {
        EVENT_LOBBY_LEFT_BOOKEND = 0,
        EVENT_LOBBY_RIGHT_BOOKEND = 1,
        EVENT_LOBBY_COLUMN = 2,
        EVENT_LOBBY_CHARACTER = 3,
        EVENT_LOBBY_MATERIAL = 4,
        EVENT_LOBBY_COLUMN2 = 5,
    };

    struct AssetObject {
        Platform::GameObject* assetObject = nullptr;
        AssetKey assetKey = AssetKey::EVENT_LOBBY_COLUMN;
    };

    struct LeaderboardPage {
        Platform::UI::SkeletonAnimation* eventNavButton = nullptr;
        Platform::UI::SkeletonAnimation* EventNavButtonIpad = nullptr;
        Platform::UI::Image* bg = nullptr;
        Platform::UI::Image* title = nullptr;
        Platform::UI::Image* left = nullptr;
        Platform::UI::Image* right = nullptr;
        Platform::UI::Image* gameTileMid = nullptr;
        Platform::UI::Image* rankBg = nullptr;
        Platform::UI::Image* leftT = nullptr;
        Platform::UI::Image* rightT = nullptr;
        Platform::UI::Image* rewardTable = nullptr;
        Platform::UI::Image* rewardTableGrey = nullptr;
        std::array<Platform::GameObject*, 2> gameTileTemplates{};
    };

    // The decoration pictures of the event leaderboard victory dialog template.
    struct VictoryDialogDecorations {
        Platform::UI::Image* topLeftDecoration = nullptr;
        Platform::UI::Image* topRightDecoration = nullptr;
        Platform::UI::Image* bottomLeftDecoration = nullptr;
        Platform::UI::Image* bottomRightDecoration = nullptr;
        Platform::UI::Image* gameWinnerTile = nullptr;
        Platform::UI::Image* backing = nullptr;
    };

    // Scene references: templates whose skeleton-animation graphic the banners step replaces.
    Platform::GameObject* bannerTemplate = nullptr;
    Platform::GameObject* eventBannerTemplate = nullptr;
    Platform::UI::SkeletonAnimation* eventGlows = nullptr;
    Platform::UI::SkeletonAnimation* squareEventGlows = nullptr;
    bool glowsLoaded = false;

    std::vector<AssetObject> eventLobbyList;
    std::map<AssetKey, Platform::GameObject*> eventLobby;
    bool isEventLobbyLoaded = false;

    Platform::UI::SpritePtr leftTitleSprite;
    std::optional<std::vector<Platform::UI::SpritePtr>> tileSprites;
    int32_t currentTile = 0;

    Platform::UI::SkeletonDataPtr sheenData;
    std::string sheenMat;

    LeaderboardPage leaderboardPage;
    Platform::GameObject* eventLeaderboardWinDialogTemplate = nullptr;
    VictoryDialogDecorations eventLeaderboardWinDialogDecorations;

    // Theme-image key and asset name, in the order they are applied.
    std::vector<std::pair<std::string, std::string>> ThemeImages;

    static constexpr const char* THEME_AUDIO = "theme_audio";

    void SetBanners(const Bundle& bundle);
    void SetLeaderboardEvent(const Bundle& bundle);
    void SetGlows(const Bundle& bundle);
    void SetEventLobby(const Bundle& bundle);
    void SetLobbyTheme(const Bundle& bundle);

    // The tiles round robin; none before the leaderboard step.
    Platform::UI::SpritePtr GetNextEventTile();
    const Platform::UI::SkeletonDataPtr& GetTileSheenData() const { return sheenData; }
    const std::string& GetTileSheenMat() const { return sheenMat; }
    // The event lobby's objects once their art is in; none otherwise.
    const std::map<AssetKey, Platform::GameObject*>* GetBundle(BundleType bundleType) const;

    // The skeleton-animation graphic of a template (on it or below it), or null.
    static Platform::UI::SkeletonAnimation* GraphicOf(Platform::GameObject* object);

protected:
    void OnCreated() override;
    void OnSceneStart() override { OnStarted(); }
    void OnStarted();

private:
    Platform::RoutineHandle holidayLightsRoutine_;
};

} // namespace Morrowgate::KestroCasino
