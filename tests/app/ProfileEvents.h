/*
 * Turns events posted through the dispatcher into strings a test can compare. An object listens
 * from construction to destruction: one callback is attached to each key in kKeys and taken off
 * the same keys at the end. Each event heard goes through Record, which adds one line to the
 * public list, in the order of arrival. Tests read or clear that list directly, or ask Count and
 * Heard.
 */
#pragma once
// Records the profile and balance events as text lines: "USER_CHANGED", "LEVEL_UP 3",
// "TOGGLE_FORCE_RELOAD_BLOCK true", "BALANCE_INCREASE 1500", "PUSH_DISPLAY_BANK_KNOWN_VALUE 500".
#include <algorithm>
#include <string>
#include <vector>

#include "events/app/BalanceIncreaseEvent.h"
#include "events/app/BalanceUpdatedEvent.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "events/app/PushKnownValueHiddenDisplayBank.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/events/Callback.h"
#include "framework/events/EventDispatcher.h"

namespace AppTests {

class ProfileEvents {
public:
    // Attaching and detaching both go through this list, so a new key belongs here. If its event
    // carries a value, Record needs a branch as well, or the line will hold the bare key.
    static constexpr const char* kKeys[] = {"USER_CHANGED",       "USER_PROFILE_UPDATED",         "USER_INFO_SET",
                                            "CONFIG_LOADED",      "LEVEL_UP",                     "TOGGLE_FORCE_RELOAD_BLOCK",
                                            "BALANCE_UPDATED",    "PUSH_DISPLAY_BANK_KNOWN_VALUE", "POP_DISPLAY_BANK_KNOWN_VALUE",
                                            "TRIGGER_COIN_ANIMATION", "BALANCE_INCREASE"};

    ProfileEvents() {
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
    }
    // The callback points at this object, so it must not stay registered after the object is gone.
    ~ProfileEvents() {
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
    }

    // Compares whole lines: after "LEVEL_UP 3", asking for "LEVEL_UP" gives 0.
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    bool Heard(const std::string& line) const { return Count(line) > 0; }

    std::vector<std::string> lines;

private:
    void Record(const Ostrel::Events::IEvent& event) {
        using namespace Morrowgate::KestroCasino;
        std::string line = event.GetEventType();
        // The cast gives null for an event of another type, so its branch adds nothing.
        if (auto* e = dynamic_cast<const LevelUpEvent*>(&event)) line += " " + std::to_string(e->newRank);
        if (auto* e = dynamic_cast<const ToggleForceReloadDialogBlock*>(&event)) line += e->isForceReloadBlocked ? " true" : " false";
        if (auto* e = dynamic_cast<const BalanceUpdatedEvent*>(&event)) line += e->forceUpdate ? " true" : " false";
        if (auto* e = dynamic_cast<const BalanceIncreaseEvent*>(&event)) line += " " + std::to_string(e->newBalance);
        if (auto* e = dynamic_cast<const PushKnownValueHiddenDisplayBank*>(&event)) line += " " + std::to_string(e->bankedCoins);
        if (auto* e = dynamic_cast<const PopKnownValueHiddenDisplayBank*>(&event)) line += " " + std::to_string(e->releasedCoins);
        lines.push_back(line);
    }
    Ostrel::Events::Callback recorder_{this, &ProfileEvents::Record};
};

} // namespace AppTests
