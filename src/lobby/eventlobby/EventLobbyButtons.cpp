/*
 * Gives the event buttons and columns one tolerant way to play figures, along with tag splitting
 * and screen placement. PlayClip builds on Play, which answers null for a missing figure, art or
 * animation, so callers can start clips without checking first. The long-screen adjustments ask
 * the installed EventLobbyLink, so a replaced link changes them too.
 */
#include "lobby/eventlobby/EventLobbyButtons.h"

#include <sstream>
#include <stdexcept>

#include "framework/logging/OstrelLogger.h"
#include "lobby/eventlobby/EventLobbyLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

std::vector<std::string> EventLobbyButtons::Tags(const std::optional<std::string>& midgroundImg) {
    std::vector<std::string> tags;
    if (!midgroundImg) return tags;
    // Runs of blanks count as one separator, and order and duplicates are kept; a blank text gives
    // no tags.
    std::istringstream words(*midgroundImg);
    for (std::string tag; words >> tag;) tags.push_back(tag);
    return tags;
}

Platform::UI::TrackEntryPtr EventLobbyButtons::Play(Platform::UI::SkeletonAnimation* figure, const std::string& name,
                                                    bool loop) {
    if (!figure || !figure->skeletonData || !figure->skeletonData->HasAnimation(name)) return nullptr;
    // Downloaded art the figure cannot start with (no such initial skin) plays nothing.
    try {
        figure->Initialize(false);
        // Track 0 is used for every animation here, so a new one takes over from the one before it
        // on the same figure.
        return figure->State().SetAnimation(0, name, loop);
    } catch (const std::invalid_argument& error) {
        Ostrel::Logging::OstrelLogger::Warning("EventLobbyButtons - {0} cannot play {1}: {2}", figure->Object().Name(),
                                               name, error.what());
        return nullptr;
    }
}

Platform::UI::TrackEntryPtr EventLobbyButtons::PlayClip(Platform::UI::SkeletonAnimation* clips,
                                                        const std::string& name, float speed, bool fromEnd,
                                                        float startTime) {
    auto entry = Play(clips, name, false);
    if (!entry) return nullptr;
    entry->timeScale = speed;
    // A negative speed needs a start later than zero to have anything to play: a 1.7 second clip
    // from its end at speed -1.7 takes one second. With fromEnd set, startTime is ignored.
    entry->SetTrackTime(fromEnd ? entry->Duration() : startTime);
    return entry;
}

float EventLobbyButtons::ClipLength(const Platform::UI::SkeletonAnimation* clips, const std::string& name) {
    // Zero for a missing clip makes a start time computed from it fall back to the beginning.
    if (!clips || !clips->skeletonData || !clips->skeletonData->HasAnimation(name)) return 0;
    return clips->skeletonData->Duration(name);
}

bool EventLobbyButtons::IsOnScreen(const Platform::GameObject& object) {
    auto& safe = object.Owner().Screen().safeArea;
    const float x = object.Transform().WorldPosition().x;
    // Only x is tested: a safe area from 0 to 1920 accepts -100 to 2020, both ends included.
    return x >= safe.x - ON_SCREEN_MARGIN && x <= safe.x + safe.width + ON_SCREEN_MARGIN;
}

void EventLobbyButtons::ScaleForScreen(Platform::GameObject& object) {
    const float scale = EventLobbyLink::Current().IsWeirdScale() ? 0.89f : 1.0f;
    // Sets the scale outright, so repeated calls do not shrink the object further.
    object.Transform().localScale = {scale, scale, scale};
}

void EventLobbyButtons::ShowRing(Platform::GameObject* ring) {
    // Shown once: a second set-up must not nudge it further.
    if (!ring || ring->ActiveSelf()) return;
    ring->SetActive(true);
    if (!EventLobbyLink::Current().IsWeirdScale()) return;
    auto& transform = ring->Transform();
    // Relative to the present layout: scale 1 becomes 1.025 and an x of 300 becomes 320.
    transform.localScale = {transform.localScale.x * 1.025f, transform.localScale.y * 1.025f, transform.localScale.z};
    transform.anchoredPosition.x += 20;
}

void EventLobbyButtons::SetActive(Platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace Morrowgate::KestroCasino
