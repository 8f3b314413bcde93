/*
 * Gives event-lobby tests a fixed moment in time, a lobby whose answers they control and skeleton
 * art that knows only the animations they name. The RecordingLobby member installs itself as the
 * lobby link when the fixture is constructed and takes the link away when it is destroyed, so code
 * under test reaches it without being handed it. SetUp puts the clock at the same instant from
 * which At counts, so an expiry string and the clock agree only as long as both use kNow. Figure
 * builds the art and Playing reads back what runs on its track 0.
 */
#pragma once
// Event-lobby pieces built as a scene would hold them, on a manual-clock engine set to a fixed
// UTC time, with a recording lobby link and figures whose art names the animations and skins
// the code asks for.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "lobby/eventlobby/EventLobbyLink.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/SkeletonAnimation.h"
#include "support/EngineFixture.h"

namespace EventLobbyTests {

class RecordingLobby : public Morrowgate::KestroCasino::EventLobbyLink {
public:
    bool weirdScale = false;
    int reloads = 0;
    std::map<std::string, Platform::UI::SpritePtr> icons;
    std::map<std::string, Platform::UI::SpritePtr> names;

    RecordingLobby() { Install(this); }
    ~RecordingLobby() override { Install(nullptr); }
    bool IsWeirdScale() const override { return weirdScale; }
    void ForceLoadLobbyButtons() override { ++reloads; }
    Platform::UI::SpritePtr LookupMachineSquareIcon(const std::string& gameId) const override { return Find(icons, gameId); }
    Platform::UI::SpritePtr LookupMachineSquareName(const std::string& gameId) const override { return Find(names, gameId); }

private:
    // An id that was not entered gives a null sprite, so a test reaches the case of a missing
    // picture by leaving the id out of the table.
    static Platform::UI::SpritePtr Find(const std::map<std::string, Platform::UI::SpritePtr>& table,
                                        const std::string& id) {
        auto found = table.find(id);
        return found == table.end() ? nullptr : found->second;
    }
};

class EventLobbyFixture : public TestSupport::EngineFixture {
protected:
    // 2026-12-27 12:00:00 UTC.
    static constexpr std::chrono::sys_seconds kNow{std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} +
                                                   std::chrono::hours{12}};

    // A derived fixture that overrides SetUp or TearDown has to call these too, or the clock is
    // not at kNow and the default log sink stays as the test before left it.
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        clock.SetUtcNow(kNow);
        clock.SetLocalOffsetMinutes(0);
    }
    void TearDown() override { Platform::Log::SetDefaultSinkEnabled(true); }

    // A figure on its own object whose art has these animations (one second each) and skins.
    static Platform::UI::SkeletonAnimation* Figure(const std::string& name, Platform::GameObject* parent,
                                                   std::vector<std::string> animations,
                                                   std::vector<std::string> skins = {"default"}) {
        auto* figure = Platform::GameObject::Create(name, parent)->AddComponent<Platform::UI::SkeletonAnimation>();
        std::map<std::string, float> table;
        // A length of one second for each animation lets a test work out when a clip has ended.
        for (auto& animation : animations) table[animation] = 1.0f;
        figure->skeletonData = Platform::UI::SkeletonData::Create("art-" + name, table, std::move(skins));
        return figure;
    }
    // "-" stands both for no figure and for an empty track, so tests can compare strings without a
    // null check of their own.
    static std::string Playing(const Platform::UI::SkeletonAnimation* figure) {
        if (!figure) return "-";
        auto entry = figure->State().GetCurrent(0);
        return entry ? entry->AnimationName() : "-";
    }
    // "2026-12-27T12:00:00Z" moved by the given seconds.
    static std::string At(long long secondsFromNow) {
        const auto time = kNow + std::chrono::seconds(secondsFromNow);
        // Floor, not truncation, finds the day, which keeps the time of day from being negative.
        // At(-5) gives 2026-12-27T11:59:55Z and At(43200) gives 2026-12-28T00:00:00Z.
        const auto days = std::chrono::floor<std::chrono::days>(time);
        const std::chrono::year_month_day date{days};
        const std::chrono::hh_mm_ss clockTime{time - days};
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", int(date.year()),
                      unsigned(date.month()), unsigned(date.day()), (long long)clockTime.hours().count(),
                      (long long)clockTime.minutes().count(), (long long)clockTime.seconds().count());
        return text;
    }

    RecordingLobby lobby;
    Platform::Log::Capture log;
};

} // namespace EventLobbyTests
