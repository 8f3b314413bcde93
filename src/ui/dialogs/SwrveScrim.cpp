/*
 * Ties the visibility of one scrim object to an event: the listener is added at scene start, and
 * each update switches the object on or off.
 */
#include "ui/dialogs/SwrveScrim.h"

#include "framework/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "events/ui/ErrorDialogLobbyButtonClickedEvent.h"
#include "events/ui/SwrveScrimUpdateEvent.h"

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

namespace {
std::string_view Key() { return ToString(Morrowgate::KestroCasino::BrindelEventType::SWRVE_SCRIM_UPDATE); }
} // namespace

void SwrveScrim::OnSceneStart() {
    EventDispatcher::AddListener(Key(), Callback(this, &SwrveScrim::OnScrimUpdate));
    listening_ = true;
}

void SwrveScrim::OnDestroyed() {
    // Removed with the same key and method it was added with, and only if scene start ran.
    if (listening_) EventDispatcher::RemoveListener(Key(), Callback(this, &SwrveScrim::OnScrimUpdate));
    listening_ = false;
}

void SwrveScrim::OnScrimUpdate(const Ostrel::Events::IEvent& event) {
    // An event of another type, or an unset scrim, changes nothing.
    auto* update = dynamic_cast<const SwrveScrimUpdateEvent*>(&event);
    if (update && scrim) scrim->SetActive(update->scrimActive);
}
