/*
 * Turns a list of machines into a row of buttons and sizes the row to fit them. Init appends
 * buttons and sums their widths, then sets the viewport and content from that sum. An update event
 * goes through ResetSpotlight, which destroys the old buttons and runs Init again with the
 * catalogue's current list. Buttons are held weakly, since the scene owns the objects.
 */
#include "lobby/sublobby/SpotlightGamesView.h"

#include <algorithm>

#include "framework/events/BrindelEventType.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/sublobby/GameButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

void SpotlightGamesView::OnCreated() {
    if (content && !hlgroup) hlgroup = content->GetComponent<Platform::UI::HorizontalLayoutGroup>();
    EventDispatcher::AddListener(ToString(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), Callback(this, &SpotlightGamesView::ResetSpotlight));
    listening_ = true;
}

void SpotlightGamesView::OnDestroyed() {
    if (!listening_) return;
    listening_ = false;
    EventDispatcher::RemoveListener(ToString(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), Callback(this, &SpotlightGamesView::ResetSpotlight));
}

void SpotlightGamesView::Init(const std::vector<MachineRef>& machines) {
    const int n = static_cast<int>(machines.size());
    if (hlgroup) {
        if (n <= MAXCENTEREDGAMES) {
            hlgroup->childAlignment = Platform::UI::TextAnchor::MiddleCenter;
        } else {
            hlgroup->childAlignment = Platform::UI::TextAnchor::MiddleLeft;
            hlgroup->padding.left = LEFTPADDING;
        }
    }
    // Each button adds its width plus one spacing, the last one included. Six buttons 320 wide
    // with spacing 20 and padding 110 give 110 + 6 × 340 = 2150. A machine without a button adds
    // nothing.
    vpWidth = hlgroup ? hlgroup->padding.left : 0;
    const float spacing = hlgroup ? hlgroup->spacing : 0;
    for (const auto& machine : machines) {
        auto* made = CreateGameButton(machine);
        if (!made) continue;
        gameButtons.emplace_back(made);
        vpWidth += made->Transform().sizeDelta.x + spacing;
    }
    if (viewport) viewport->Transform().sizeDelta.x = vpWidth;
    if (!content) return;
    // Anchored to the parent's right edge with no inset.
    auto& rect = content->Transform();
    // The content is at least half its present size. Its position depends on the pivot: at width
    // 2150 and pivot 0.5 it is -1075, which puts the right edge on the anchor.
    const float width = std::max(rect.Size().x / 2, vpWidth);
    rect.anchorMin.x = rect.anchorMax.x = 1;
    rect.sizeDelta.x = width;
    rect.anchoredPosition.x = -width * (1 - rect.pivot.x);
    Platform::UI::LayoutGroup::ForceRebuild(*content);
}

Platform::GameObject* SpotlightGamesView::CreateGameButton(const MachineRef& machine) {
    if (!content || !Owner().HasTemplate(tallButtonTemplate)) return nullptr;
    auto* made = Owner().Instantiate(tallButtonTemplate, content);
    auto* button = made ? made->GetComponent<GameButton>() : nullptr;
    // A template that yields no GameButton is destroyed here so that no stray object stays in the
    // row.
    if (!button) {
        if (made) made->Destroy();
        return nullptr;
    }
    // A game without icons or descriptor removes its own button.
    if (!button->Init(machine, true)) return nullptr;
    button->currentLobby = LOBBY_NAME;
    // Playable whatever its lock; a favourite only once the server has unlocked it.
    button->ManuallyUpdate();
    return made;
}

void SpotlightGamesView::ResetSpotlight(const Ostrel::Events::IEvent&) {
    for (auto& button : gameButtons)
        if (auto* object = button.Get()) object->Destroy();
    // Init only appends, so the old handles have to go before it runs. Without a catalogue the
    // strip ends up empty.
    gameButtons.clear();
    auto* catalogue = GameDataManager::Instance();
    Init(catalogue ? catalogue->GetSpotlightMachines() : std::vector<MachineRef>{});
}

} // namespace Morrowgate::KestroCasino
