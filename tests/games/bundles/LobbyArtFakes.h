/*
 * Stands in for the lobby behind LobbyArtLink and keeps what is asked of it as text lines, next to
 * builders of in-memory assets that each fill the one payload suited to their kind. A test creates
 * a FakeLobby, which registers itself, runs lobby art code and compares the recorded lines with
 * the expected order. EventLog does the same for dispatcher events, listening from its
 * construction to its destruction.
 */
#pragma once
// A recording lobby for the lobby art classes, bundles made in memory and a recorder of the
// events they post.
#include <optional>
#include <string>
#include <vector>

#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "events/lobby/ThemeImageDownloadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/bundles/LobbyArtLink.h"
#include "platform/bundles/Bundle.h"

namespace LobbyArtTests {

using Platform::Bundles::AssetKind;
using Platform::Bundles::Bundle;
using Platform::Bundles::BundleAsset;

class FakeLobby : public Morrowgate::KestroCasino::LobbyArtLink {
public:
    // One list shared by three overrides, so the order between them can be compared, as in "loaded
    // true", "lights on", "lights play". The two const getters leave no entry.
    std::vector<std::string> calls;
    std::optional<EventGamesLists> eventList;
    int volume = 40;
    int lightTicks = 0;

    // The destructor passes null whichever fake is installed, so two overlapping fakes would
    // interfere: destroying one also clears the registration of the other.
    FakeLobby() { Install(this); }
    ~FakeLobby() override { Install(nullptr); }

    void SetAssetBundlesLoaded(bool loaded) override { calls.push_back(loaded ? "loaded true" : "loaded false"); }
    std::optional<EventGamesLists> GetEventLeaderboardGameList() const override { return eventList; }
    void SetHolidayLights(bool enabled) override { calls.push_back(enabled ? "lights on" : "lights off"); }
    std::optional<Platform::Routine> PlayHolidayLights() override {
        calls.push_back("lights play");
        return Lights();
    }
    int GetThemeVolume() const override { return volume; }

private:
    // Never finishes by itself: each pass adds one to lightTicks and then waits, so a count that
    // stops growing shows that the routine was stopped. It uses this object's field, so the fake
    // must outlive the routine.
    Platform::Routine Lights() {
        while (true) {
            ++lightTicks;
            co_await Platform::Wait::Seconds(0.5);
        }
    }
};

inline BundleAsset SpriteAsset(const std::string& name) {
    BundleAsset asset;
    asset.name = name;
    asset.kind = AssetKind::Sprite;
    asset.texture = std::make_shared<const Platform::UI::Texture2D>(Platform::UI::Texture2D{name, 16, 8, "png", 64});
    return asset;
}
inline BundleAsset SkeletonAsset(const std::string& name) {
    BundleAsset asset;
    asset.name = name;
    asset.kind = AssetKind::Skeleton;
    asset.skeleton = Platform::UI::SkeletonData::Create(name, {{"idle", 1.0f}});
    return asset;
}
inline BundleAsset MaterialAsset(const std::string& name) {
    BundleAsset asset;
    asset.name = name;
    asset.kind = AssetKind::Material;
    asset.bytes = "material " + name;
    return asset;
}
inline BundleAsset AudioAsset(const std::string& name) {
    BundleAsset asset;
    asset.name = name;
    asset.kind = AssetKind::Audio;
    asset.clip = std::make_shared<const Platform::Audio::AudioClip>(Platform::Audio::AudioClip{name, 0.5, 1, 8000});
    return asset;
}

// The posts of some event keys, as "KEY detail" lines in order.
class EventLog {
public:
    explicit EventLog(std::vector<std::string> keys) : keys_(std::move(keys)) {
        // The body runs after every member is initialised, so callback_ is already bound although
        // it is declared last. The destructor removes that same callback from the same keys.
        for (const auto& key : keys_) Ostrel::Events::EventDispatcher::AddListener(key, callback_);
    }
    ~EventLog() {
        for (const auto& key : keys_) Ostrel::Events::EventDispatcher::RemoveListener(key, callback_);
    }
    std::vector<std::string> lines;

private:
    void Heard(const Ostrel::Events::IEvent& event) {
        using namespace Morrowgate::KestroCasino;
        // The line starts with the event's key and gains a detail for the four known types: a
        // theme image without a sprite ends in " -", an icons event in " true" or " false".
        // Another type leaves the bare key.
        std::string line(event.GetEventType());
        if (auto* e = dynamic_cast<const ThemeImageDownloadedEvent*>(&event))
            line += " " + e->themeImageKey + " " + (e->sprite ? e->sprite->name : "-");
        if (auto* e = dynamic_cast<const InitialMachineIconsLoadedEvent*>(&event)) line += e->areIconsLoaded ? " true" : " false";
        if (auto* e = dynamic_cast<const RemainingMachineIconsLoadedEvent*>(&event)) line += e->areIconsLoaded ? " true" : " false";
        if (auto* e = dynamic_cast<const MainLobbyMachineIconsLoaded*>(&event)) line += e->areIconsLoaded ? " true" : " false";
        lines.push_back(line);
    }
    std::vector<std::string> keys_;
    Ostrel::Events::Callback callback_{this, &EventLog::Heard};
};

} // namespace LobbyArtTests
