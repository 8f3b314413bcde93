#pragma once
// One game button of an event column: icon and name, a banner chosen by label (standard,
// seasonal or ranking), light figures, glows, the limited-time countdown, bookends from the
// column record's tags, and the clips it enters, leaves and is pressed with. Main thread only;
// the countdown and the lights are routines of the button.
#include <array>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Sprite.h"
#include "server/api/EventGameListAPI.h"

namespace Platform::UI {
class Button;
class Image;
class SkeletonAnimation;
class Text;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class BookendController;
class DoubleSquareButtonOrganizer;
class ShortIconBanner;

class GameButtonOrganizer : public Platform::Component {
public:
    using Columns = Ostrel::GameHub::GameService::EventGameListAPI::Columns;
    using TimePoint = std::chrono::system_clock::time_point;
    using LightList = std::array<const char*, 3>;

    static constexpr const char* BANNER_FEATURED = "Featured";
    static constexpr const char* BANNER_NEW = "New";
    static constexpr const char* BANNER_HOT = "Hot";
    static constexpr const char* BANNER_SPOTLIGHT = "Spotlight";
    static constexpr const char* BANNER_LIMITED = "LimitedTime";
    static constexpr const char* BANNER_INSTANTWIN = "InstantWin";
    static constexpr const char* BANNER_SCARY = "ScareBrindel";
    static constexpr const char* BANNER_LUNAR = "LunarNewYear";
    static constexpr const char* BANNER_SHARK = "ShBrindel";
    static constexpr const char* BANNER_SHARK_HH = "ShBrindelHH";
    static constexpr const char* BANNER_SHARK_TS = "ShBrindelTS";
    static constexpr const char* BANNER_USA = "StarsandStripes";
    static constexpr const char* BANNER_CHRISTMASINJULY = "ChristmasInJuly";
    static constexpr const char* BANNER_SNOW = "WinterSnowdown";
    static constexpr const char* BANNER_BOTS = "BOTS";
    static constexpr std::array<const char*, 6> STANDARD_BANNERS{BANNER_FEATURED, BANNER_NEW,     BANNER_HOT,
                                                                 BANNER_SPOTLIGHT, BANNER_LIMITED, BANNER_INSTANTWIN};
    static constexpr std::array<const char*, 8> SEASONAL_BANNERS{
        BANNER_SCARY,    BANNER_LUNAR, BANNER_SHARK,           BANNER_SHARK_HH,
        BANNER_SHARK_TS, BANNER_USA,   BANNER_CHRISTMASINJULY, BANNER_SNOW};
    static constexpr const char* NO_BANNER_LOG = "No banner in asset bundle for: ";

    // The light figures' animations; the third (off) one is never drawn.
    const LightList neonAnimations{"Neon01", "Neon02", "NeonOff"};
    const LightList marqueeAnimations{"Marquee01", "Marquee02", "MarqueeOff"};
    const LightList keyboardAnimations{"Keyboard01", "Keyboard02", "KeyboardOff"};
    const LightList limitedNeonAnimations{"NeonMarquee01", "NeonMarquee02", "NeonMarqueeOff"};

    // Scene references.
    Platform::UI::Image* icon = nullptr;
    Platform::UI::Image* gameName = nullptr;
    Platform::UI::Button* button = nullptr;
    // The button's clips: IconFromDown, IconGoingUp, IconPressed.
    Platform::UI::SkeletonAnimation* clips = nullptr;
    Platform::UI::SkeletonAnimation* banner = nullptr;
    Platform::UI::SkeletonAnimation* eventBanner = nullptr;
    Platform::UI::SkeletonAnimation* neonLight = nullptr;
    Platform::UI::SkeletonAnimation* keyboardLight = nullptr;
    Platform::UI::SkeletonAnimation* marqueeLight = nullptr;
    Platform::UI::SkeletonAnimation* glow = nullptr;
    Platform::UI::SkeletonAnimation* eventGlow = nullptr;
    Platform::UI::SkeletonAnimation* squareEventGlow = nullptr;
    Platform::UI::Text* machineTimer = nullptr;
    Platform::GameObject* squareTimerContainer = nullptr;
    // The template name of the ranking badge placed in the event banner for "BOTS".
    std::string rankingBadgeTemplate;
    BookendController* leftWing = nullptr;
    BookendController* rightWing = nullptr;
    BookendController* intro = nullptr;
    BookendController* introPanel = nullptr;
    BookendController* ring = nullptr;
    BookendController* ringBG = nullptr;
    DoubleSquareButtonOrganizer* parent = nullptr;
    ShortIconBanner* shortIconBanner = nullptr;

    std::optional<Columns> columnData;
    bool isSquare = false;
    bool isLimitedGame = false;
    bool timerReady = false;
    bool useMachineTimer = false;
    std::optional<TimePoint> expireTime;

    void SetupGameButton(Platform::UI::SpritePtr sprite, Platform::UI::SpritePtr gameNameSprite, bool isAnimating,
                         const std::string& label, bool isLimitedTime, const std::string& timer);
    void SetupLimitedGameButton(Platform::UI::SpritePtr sprite, Platform::UI::SpritePtr gameNameSprite,
                                bool isAnimating, const std::string& timer, const std::string& label,
                                bool isLimitedTime, bool hasLimitedBanner);
    void SetupSquareGameButton(Platform::UI::SpritePtr iconSprite, Platform::UI::SpritePtr gameNameSprite,
                               bool isAnimating, const std::string& label, bool isLimitedTime,
                               const std::string& timer, bool showNormalBackground, bool hasLimitedTimeBanner);
    void SetGameBanner(const std::string& label);
    void SetTimer();
    // Activates the button and plays its entry (backward: as if coming back down).
    void AnimateButtonEntry(bool isAnimationBackward);
    void AnimateButtonExit(bool isAnimationBackward);
    void AnimateSquareButtonExit(bool isAnimationDownwards);
    void PlaySelectedAnimation();
    // Icon, name and lights shown and the button clickable again; switched off while animating in.
    void EnableDefaultGraphics(bool isAnimating);
    void OnMeSuccess();
    void OnMeFailure();

    bool IsTimerRunning() const { return timerRoutine_.IsRunning(); }
    bool AreLightsStarting() const { return lightsRoutine_.IsRunning(); }

protected:
    void OnSceneStart() override;

private:
    void SetSpritesAndAnimations(const Platform::UI::SpritePtr& sprite, const Platform::UI::SpritePtr& gameNameSprite,
                                 float scale);
    void TakeBannerArt();
    void HideBanners();
    void ShowRankingBadge();
    void ReadExpiry(bool isLimitedTime, const std::string& timer);
    void StartLights(bool isLimitedGame);
    Platform::Routine SetFxAnimations(bool isLimitedGame);
    Platform::Routine EntryRoutine(bool isAnimationBackward);

    // Limited buttons light up with the limited neon list.
    bool limitedLights_ = false;
    Platform::RoutineHandle timerRoutine_;
    Platform::RoutineHandle lightsRoutine_;
    Platform::RoutineHandle entryRoutine_;
};

} // namespace Morrowgate::KestroCasino
