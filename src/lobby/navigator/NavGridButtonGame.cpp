/*
 * Turns a server button into a playable game tile, with pictures, a tap that requests the game,
 * and a countdown while a limited-time game runs. Init looks up the first game and first machine
 * of the button's list; the machine leads to the pictures and, through CheckIfLimitedTimeGame and
 * SetTimer, to the countdown. The countdown runs on the lobby manager when there is one and
 * otherwise as this button's own routine. The machine and timer members are kept so that enabling
 * the button again can restart a running countdown with its text.
 */
#include "lobby/navigator/NavGridButtonGame.h"

#include "app/App.h"
#include "framework/core/ClockTime.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "events/lobby/GameListUpdatedEvent.h"
#include "games/LoadGameRequestEvent.h"
#include "lobby/LobbyManager.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino {
namespace {

// The text is parsed with the device's local offset and then moved by the app's time difference:
// with a difference of five minutes, 12:00 becomes 11:55. Without an App the parsed instant is
// returned unshifted, and an unreadable text gives no value.
std::optional<std::chrono::system_clock::time_point> DeviceTime(const std::optional<std::string>& serverText) {
    auto* engine = Platform::Engine::Current();
    const std::chrono::minutes offset(engine ? engine->GetClock().LocalOffsetMinutes() : 0);
    auto instant = CatalogueDates::Parse(serverText.value_or(""), offset);
    auto* app = App::Instance();
    if (!instant || !app) return instant;
    return Ostrel::Core::ClockTime::Subtract(*instant, app->TimeDifference());
}

} // namespace

void NavGridButtonGame::Init(const NavigationButton& navButton) {
    NavGridButton::Init(navButton);
    initialised_ = true;
    if (navButton.customBannerEnabled) {
        Show(machineBanner, false);
        Show(outline, false);
    }
    if (navButton.comingSoon) {
        if (gameButtonImage) gameButtonImage->color = disabledColor;
        if (gameLogoImage) gameLogoImage->color = disabledColor;
        Show(machineBanner, false);
        if (outline) {
            // The locked art goes in before Initialize, which checks the starting animation and
            // skin against it.
            outline->skeletonData = locked_neon;
            Initialize(outline);
        }
    }
    const std::string item = navButton.item.value_or("");
    SetGameInfo(item);
    // The picture choice compares the size exactly: "Small" takes the tall pictures.
    SetMachineIconSprites(item, navButton.size.value_or("") == "small");
}

// The game is copied into the listener, so a tap starts the game found here even if the catalogue
// changes later. Each call adds another listener without removing earlier ones. An unknown list
// leaves the tap without an action.
void NavGridButtonGame::SetGameInfo(const std::string& item) {
    auto* catalogue = GameDataManager::Instance();
    auto game = catalogue ? catalogue->GetFirstGameInList(item) : std::nullopt;
    if (!game || !button) return;
    Platform::Weak<NavGridButtonGame> self(this);
    button->AddListener([self, game = *game] {
        if (auto* gameButton = self.Get()) gameButton->LobbyButtonPlayGame(game);
    });
}

void NavGridButtonGame::LobbyButtonPlayGame(const Games& game) {
    Ostrel::Events::EventDispatcher::TriggerEvent(LoadGameRequestEvent(game, MAIN_LOBBY));
}

void NavGridButtonGame::SetMachineIconSprites(const std::string& item, bool small) {
    auto* catalogue = GameDataManager::Instance();
    machine = catalogue ? catalogue->GetFirstMachineInList(item) : nullptr;
    // Both pictures are cleared first, so that a sprite left from the template cannot count as
    // found in the check below.
    if (gameButtonImage) gameButtonImage->SetSprite(nullptr);
    if (gameLogoImage) gameLogoImage->SetSprite(nullptr);
    if (machine) {
        CheckIfLimitedTimeGame(machine);
        // The machine came from the catalogue, so the catalogue is not null here.
        if (auto icons = catalogue->GetSpritesById(machine->GameId.value_or(""))) {
            if (gameButtonImage) gameButtonImage->SetSprite(small ? icons->squareButton : icons->tallButton);
            if (gameLogoImage) gameLogoImage->SetSprite(small ? icons->squareLogo : icons->tallLogo);
        }
    }
    const bool picture = gameButtonImage && gameButtonImage->GetSprite();
    const bool logo = gameLogoImage && gameLogoImage->GetSprite();
    if (gameButtonImage) gameButtonImage->Object().SetActive(picture);
    if (gameLogoImage) gameLogoImage->Object().SetActive(logo);
    // One missing picture hides the whole button: with a picture but no logo, hasSprites is false
    // and the object goes inactive.
    hasSprites = picture && logo;
    Object().SetActive(hasSprites);
}

// Sets the window and starts the countdown. Once limitedHandlingEnded_ is set, by unreadable dates
// or by a moment outside the window, later calls do nothing, so the button stays an ordinary one.
void NavGridButtonGame::CheckIfLimitedTimeGame(const GameDataManager::MachineRef& entry) {
    if (!entry || limitedHandlingEnded_) return;
    if (!entry->LimitedTimeGame) {
        if (timerText) HideTimer();
        return;
    }
    isLimitedGame = true;
    startTime = DeviceTime(entry->LimitedTimeGameStart);
    expireTime = DeviceTime(entry->LimitedTimeGameExpiration);
    if (!startTime || !expireTime) {
        Ostrel::Logging::OstrelLogger::Warning("NavGridButtonGame - unreadable limited-time dates for {0}; no countdown",
                                               entry->GameId.value_or(""));
        HideTimer();
        limitedHandlingEnded_ = true;
        return;
    }
    SetTimer();
}

void NavGridButtonGame::HideTimer() {
    if (timerBox) timerBox->SetActive(false);
}

// Needs both startTime and expireTime set; CheckIfLimitedTimeGame returns before this call when
// either is missing.
void NavGridButtonGame::SetTimer() {
    const auto now = Owner().UtcNow();
    // Both ends are exclusive: for a window from 10:00 to 12:00, exactly 10:00 and exactly 12:00
    // count as outside.
    if (!(*startTime < now && *expireTime > now)) {
        // Not started yet or over: an ordinary game button until the row is rebuilt.
        HideTimer();
        limitedHandlingEnded_ = true;
        return;
    }
    Platform::UI::Text* text = nullptr;
    Platform::GameObject* box = nullptr;
    // In an inactive hierarchy the countdown still starts, but with null text and box, so it runs
    // without a display until OnEnabled restarts it.
    if (Object().ActiveInHierarchy() && timerText && timerBox) {
        timerBox->SetActive(true);
        text = timerText;
        box = timerBox;
    } else {
        HideTimer();
    }
    if (auto* lobby = LobbyManager::Instance())
        timer = lobby->StartTimer(*expireTime, text, box);
    else
        timer = StartRoutine(CountdownRoutine(*expireTime, text, box));
}

Platform::Routine NavGridButtonGame::CountdownRoutine(TimePoint expiry, Platform::UI::Text* text, Platform::GameObject* box) {
    for (;;) {
        const auto left = expiry - Owner().UtcNow();
        // Zero still counts as running: at the exact expiry the text is set once more, and the
        // first frame after it ends the loop.
        if (left < std::chrono::system_clock::duration::zero()) break;
        if (text) text->SetText(LobbyManager::TimerText(left));
        co_await Platform::Wait::NextFrame();
    }
    if (box) box->SetActive(false);
    // Posted once the time is up, so listeners learn that the list of games has changed. A routine
    // stopped earlier does not get here.
    Ostrel::Events::EventDispatcher::TriggerEvent(GameListUpdatedEvent());
}

// Restarts a running countdown so that SetTimer can hand over the text and box, which it withholds
// while the hierarchy is inactive. The old timer is stopped first, or two countdowns would run for
// one button. Before Init, or without a running timer, nothing happens.
void NavGridButtonGame::OnEnabled() {
    if (!initialised_ || !machine || !timer.IsRunning()) return;
    timer.Stop();
    CheckIfLimitedTimeGame(machine);
}

// The countdown may belong to the lobby manager and holds plain pointers to this button's text and
// box, so it must not outlive the button.
void NavGridButtonGame::OnDestroyed() { timer.Stop(); }

std::string NavGridButtonGame::Describe() const {
    std::string text = "game button";
    auto* catalogue = GameDataManager::Instance();
    if (machine && catalogue)
        if (auto game = catalogue->GetGameInfoById(machine->GameId.value_or(""))) text += " \"" + game->Title.value_or("") + "\"";
    if (IsComingSoon()) text += " coming soon";
    if (timer.IsRunning()) text += " limited";
    return text;
}

} // namespace Morrowgate::KestroCasino
