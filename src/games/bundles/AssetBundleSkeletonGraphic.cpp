/*
 * Puts the event lobby's downloaded animation onto this object's own skeleton graphic. Enabling
 * the component asks the AssetBundleManager for the loaded objects and applies them at once, or
 * else listens for the loaded event, whose handler takes the same path. Applying then schedules
 * the callback for the end of the frame.
 */
#include "games/bundles/AssetBundleSkeletonGraphic.h"

#include <exception>

#include "framework/events/BrindelEventType.h"
#include "framework/events/EventDispatcher.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

const AssetBundleSkeletonGraphic::BundleMap* AssetBundleSkeletonGraphic::LoadedMap() const {
    if (bundleType != AssetBundleManager::BundleType::eventLobby) return nullptr;
    auto* manager = AssetBundleManager::Instance();
    if (!manager || !manager->isEventLobbyLoaded) return nullptr;
    return manager->GetBundle(bundleType);
}

void AssetBundleSkeletonGraphic::Listen(bool listen) {
    // This guard keeps repeated enables from adding the handler twice, and lets OnDestroyed call
    // this without knowing whether it was listening.
    if (listen == listening_) return;
    listening_ = listen;
    const auto key = ToString(BrindelEventType::EVENT_LOBBY_ASSETS_LOADED);
    const Callback handler(this, &AssetBundleSkeletonGraphic::OnEventLobbyAssetsLoaded);
    if (listen) EventDispatcher::AddListener(key, handler);
    else EventDispatcher::RemoveListener(key, handler);
}

void AssetBundleSkeletonGraphic::OnEnabled() {
    if (const auto* map = LoadedMap()) ApplyAssetBundleGraphics(*map);
    else Listen(true);
}

void AssetBundleSkeletonGraphic::OnDestroyed() { Listen(false); }

void AssetBundleSkeletonGraphic::OnEventLobbyAssetsLoaded(const Ostrel::Events::IEvent&) {
    if (const auto* map = LoadedMap()) ApplyAssetBundleGraphics(*map);
    // One event ends the listening, even when the map was still null and nothing was applied.
    Listen(false);
}

void AssetBundleSkeletonGraphic::ApplyAssetBundleGraphics(const BundleMap& map) {
    auto* own = GetComponent<Platform::UI::SkeletonAnimation>();
    auto found = map.find(graphicKey);
    auto* source = found == map.end() ? nullptr : AssetBundleManager::GraphicOf(found->second);
    if (own && source) {
        own->skeletonData = source->skeletonData;
        own->material = source->material;
        // Art the figure cannot start with leaves it as it is.
        try {
            // Runs after both assignments, so the figure starts with the new data and material
            // together.
            own->Initialize(true);
        } catch (const std::exception&) {
        }
    }
    // Started even when no graphic or source was found, so the callback does not depend on a
    // successful copy.
    StartRoutine(WaitBeforeCallback());
}

Platform::Routine AssetBundleSkeletonGraphic::WaitBeforeCallback() {
    co_await Platform::Wait::EndOfFrame();
    if (callback) callback();
}

} // namespace Morrowgate::KestroCasino
