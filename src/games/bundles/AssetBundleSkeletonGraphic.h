#pragma once
// Copies a downloaded event-lobby animation onto the skeleton-animation graphic of its own
// object, at once when the event lobby's art is in, else when EVENT_LOBBY_ASSETS_LOADED comes.
// Main thread only.
#include <functional>

#include "games/bundles/AssetBundleManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Ostrel::Events {
class IEvent;
}

namespace Morrowgate::KestroCasino {

class AssetBundleSkeletonGraphic : public Platform::Component {
public:
    using BundleMap = std::map<AssetBundleManager::AssetKey, Platform::GameObject*>;

    AssetBundleManager::BundleType bundleType = AssetBundleManager::BundleType::eventLobby;
    AssetBundleManager::AssetKey graphicKey = AssetBundleManager::AssetKey::EVENT_LOBBY_COLUMN;

    void OnEventLobbyAssetsLoaded(const Ostrel::Events::IEvent& event);
    void ApplyAssetBundleGraphics(const BundleMap& map);
    void SetCallback(std::function<void()> action) { callback = std::move(action); }
    Platform::Routine WaitBeforeCallback();

    std::function<void()> callback;

protected:
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    // The event lobby's objects when their art is in; null otherwise.
    const BundleMap* LoadedMap() const;
    void Listen(bool listen);

    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
