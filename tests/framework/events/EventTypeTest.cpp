/*
 * Pins the two event enumerations to their tables of names. Events are matched to listeners by
 * name, so a name out of step with its value would send an event to the wrong key. The tests check
 * the size and spelling of the tables, the names they share, and sample values from the start,
 * middle and end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "framework/events/BaseEvent.h"
#include "framework/events/BrindelEventType.h"
#include "framework/events/CasinoEventType.h"

namespace {

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::BrindelEventTypeNames;

// Accepts capitals and underscores; a digit or an empty name fails. The cast is needed because
// std::isupper is undefined for negative char values.
bool IsKeyName(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isupper(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

TEST(EventTypeTest, EveryValueIsNamedOnceAndTheKeysOfBothMeetInSixNames) {
    // A set drops repeats, so a name that appears twice in place of another lowers the size below
    // 113.
    std::set<std::string_view> brindel(BrindelEventTypeNames.begin(), BrindelEventTypeNames.end());
    std::set<std::string_view> casino(CasinoEventTypeNames.begin(), CasinoEventTypeNames.end());
    EXPECT_EQ(brindel.size(), 113u);
    EXPECT_EQ(casino.size(), 33u);
    for (auto n : brindel) EXPECT_TRUE(IsKeyName(n)) << n;
    for (auto n : casino) EXPECT_TRUE(IsKeyName(n)) << n;

    std::set<std::string_view> shared;
    for (auto n : casino)
        if (brindel.count(n)) shared.insert(n);
    EXPECT_EQ(shared, (std::set<std::string_view>{"FB_LOGIN_CHANGED", "FB_INIT_COMPLETE_ATTEMPT", "FB_CONNECT_ATTEMPT",
                                                  "FB_LOGIN_SUCCESS", "FB_LOGIN_FAIL", "USER_PROFILE_PIC_LOADED"}));
    std::set<std::string_view> all = brindel;
    all.insert(casino.begin(), casino.end());
    // 113 and 33 names with 6 in common give 113 + 33 - 6 = 140 distinct keys.
    EXPECT_EQ(all.size(), 140u);
}

TEST(EventTypeTest, NamesFollowDeclarationOrder) {
    EXPECT_EQ(ToString(BrindelEventType::AUTHENTICATE_COMPLETE), "AUTHENTICATE_COMPLETE");
    EXPECT_EQ(static_cast<int>(BrindelEventType::POPUP_CLOSE_COMPLETE), 21);
    EXPECT_EQ(ToString(BrindelEventType::POPUP_CLOSE_COMPLETE), "POPUP_CLOSE_COMPLETE");
    // 112 is the last index of 113 names, so a value or name added or lost before it breaks this
    // pair. VIP_CLOSE at 32 does the same for the other 33.
    EXPECT_EQ(static_cast<int>(BrindelEventType::VAULT_BUY_COMPLETE), 112);
    EXPECT_EQ(ToString(BrindelEventType::VAULT_BUY_COMPLETE), "VAULT_BUY_COMPLETE");
    EXPECT_EQ(static_cast<int>(CasinoEventType::LOAD_GAME_REQUEST), 16);
    EXPECT_EQ(ToString(CasinoEventType::LOAD_GAME_REQUEST), "LOAD_GAME_REQUEST");
    EXPECT_EQ(static_cast<int>(CasinoEventType::VIP_CLOSE), 32);
    EXPECT_EQ(ToString(CasinoEventType::VIP_CLOSE), "VIP_CLOSE");
}

TEST(EventTypeTest, AnEventCarriesTheNameOfItsValueAsItsKey) {
    EXPECT_EQ(Ostrel::Events::BaseEvent(BrindelEventType::SERVER_CONFIG_LOADED).GetEventType(), "SERVER_CONFIG_LOADED");
    EXPECT_EQ(Ostrel::Events::BaseEvent(CasinoEventType::NAVIGATION_BACK).GetEventType(), "NAVIGATION_BACK");
}

} // namespace
