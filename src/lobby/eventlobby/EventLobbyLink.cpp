/*
 * Holds the lobby link in use for the whole process, falling back to a built-in default when none
 * is installed.
 */
#include "lobby/eventlobby/EventLobbyLink.h"

#include "platform/engine/Engine.h"

namespace Morrowgate::KestroCasino {

namespace {
EventLobbyLink defaultLink;
EventLobbyLink* installed = nullptr;
} // namespace

bool EventLobbyLink::IsWeirdScale() const {
    auto* engine = Platform::Engine::Current();
    // Without a usable height the ratio cannot be formed, so the screen counts as normal.
    if (!engine || engine->Screen().height <= 0) return false;
    const auto& screen = engine->Screen();
    // 2400 x 1080 gives 2.22 and is long; 1920 x 1080 gives 1.78 and is not.
    return static_cast<float>(screen.width) / static_cast<float>(screen.height) > 1.8777778f;
}

EventLobbyLink& EventLobbyLink::Current() { return installed ? *installed : defaultLink; }
void EventLobbyLink::Install(EventLobbyLink* link) { installed = link; }

} // namespace Morrowgate::KestroCasino
