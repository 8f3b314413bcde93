/*
 * Checks how unlock records turn into the spotlight and its "new" marks. A fill sets the cap and
 * then the entries: a listed game is marked when its record is not an admin one and its date lies
 * after the stored time of the last visit, and one event tells whether anything was new. The full
 * list is kept, and the getter cuts it to the cap. Pushes then move games to the front without
 * marking them or changing the cap, but they are heard only after the catalogue's first frame.
 */
#include "CatalogueFixture.h"

#include <limits>

#include "events/lobby/SpotlightGamesUnlockEvent.h"

using namespace CatalogueTests;
using Morrowgate::KestroCasino::SpotlightGamesUnlockEvent;

namespace {

// Only the position of these dates counts: the time stored in SetUp, 1 December, lies between
// them.
const std::string kNew = "2026-12-20T00:00:00.000Z";
const std::string kOld = "2026-11-01T00:00:00.000Z";

class CatalogueSpotlightTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // B has an entry in both lists, and lookups by id give the one in L1; X stands only in L2.
        catalogue->SetGameLists({List("L1", "slots", {"A", "B", "C"}), List("L2", "hot", {"X", "B"})});
        // The text carries its own offset, so the outcome does not depend on the local offset of
        // the clock.
        Settings().SetString(GameDataManager::SPOTLIGHT_TIME_KEY, "2026-12-01T00:00:00.0000000+00:00");
        events.seen.clear();
    }
    // Both setters get the same records, because the cap counts the admin ones among them while
    // the second call builds the entries.
    void Apply(int32_t maximum, const std::vector<GameUnlockInfo>& records) {
        catalogue->SetMaxSpotlightGames(maximum, records);
        catalogue->SetSpotlightMachines(records);
    }
    // Use it only for a game that stands in a list; for any other the entry is null and must not
    // be dereferenced.
    std::optional<std::string> LabelOf(const std::string& gameId) const { return catalogue->GetMachineById(gameId)->Label; }
    // The catalogue handles the event before this returns, so tests check the result at once
    // without running frames.
    void Push(std::vector<std::string> ids) { Ostrel::Events::EventDispatcher::TriggerEvent(SpotlightGamesUnlockEvent(std::move(ids))); }
};

TEST_F(CatalogueSpotlightTest, AdminRecordsWidenTheCapAndAreNeverNew) {
    // The cap is 2 plus one admin record, 3, so all three games fit. A has a late date but stays
    // unmarked as an admin record, and C is older than the stored time, which leaves B as the only
    // new one.
    Apply(2, {Unlock("A", kNew, "admin"), Unlock("B", kNew, "level"), Unlock("C", kOld, "level")});
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), 3);
    EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(LabelOf("B"), "new");
    EXPECT_EQ(LabelOf("A"), std::nullopt);
    EXPECT_EQ(LabelOf("C"), std::nullopt);
    EXPECT_EQ(catalogue->GetSpotlightMachines()[1]->Label, "new") << "the spotlight shares the list's entry";
    EXPECT_EQ(events.seen, std::vector<std::string>{"SPOTLIGHT_GAMES_UPDATED true"});
}

TEST_F(CatalogueSpotlightTest, TheCapCutsFromTheEndAndZeroOrLessShowsNone) {
    const struct {
        int32_t maximum;
        std::vector<std::string> shown;
    } cases[] = {{2, {"A", "B"}}, {5, {"A", "B", "C"}}, {0, {}}, {-4, {}}};
    for (const auto& c : cases) {
        Apply(c.maximum, {Unlock("A"), Unlock("B"), Unlock("C")});
        EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), c.shown) << c.maximum;
        EXPECT_EQ(catalogue->SpotlightMachines().size(), 3u) << "the whole list stays";
    }
}

TEST_F(CatalogueSpotlightTest, AHugeServerMaximumDoesNotWrapRound) {
    // Adding the two admin records to 2147483647 in 32 bits would wrap to -2147483647 and hide the
    // whole spotlight; the cap has to stop at the largest value instead.
    Apply(std::numeric_limits<int32_t>::max(), {Unlock("A", kOld, "admin"), Unlock("B", kOld, "admin")});
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), (std::vector<std::string>{"A", "B"}));
}

TEST_F(CatalogueSpotlightTest, ANewGameInNoListSetsTheFlagWithoutBeingListed) {
    // The flag is taken from the records and the list from the entries found, so ghost can turn
    // the flag on although it has no entry to show.
    Apply(3, {Unlock("ghost", kNew, "level"), Unlock("C", kOld, "level")});
    EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), std::vector<std::string>{"C"});
    EXPECT_EQ(events.seen, std::vector<std::string>{"SPOTLIGHT_GAMES_UPDATED true"});
}

TEST_F(CatalogueSpotlightTest, NoRecordsEmptyTheSpotlightWithoutAnEvent) {
    Apply(3, {Unlock("A"), Unlock("B")});
    events.seen.clear();
    catalogue->SetSpotlightMachines(std::vector<GameUnlockInfo>{});
    EXPECT_TRUE(catalogue->SpotlightMachines().empty());
    // Filled again so that the second form of "no records", an absent optional, also has something
    // to clear.
    Apply(3, {Unlock("A")});
    events.seen.clear();
    catalogue->SetSpotlightMachines(std::nullopt);
    // Without records there is no admin one to add, so the cap is the plain 4.
    catalogue->SetMaxSpotlightGames(4, std::nullopt);
    EXPECT_TRUE(catalogue->SpotlightMachines().empty());
    EXPECT_TRUE(catalogue->SpotlightData().empty());
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), 4);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(CatalogueSpotlightTest, ARepeatedGameStandsOnceAtItsFirstPlace) {
    // The first record of B is old and the repeat is new. Had the repeat counted, the flag would
    // be true.
    Apply(5, {Unlock("B", kOld), Unlock("A"), Unlock("B", kNew, "level")});
    EXPECT_EQ(Ids(catalogue->SpotlightMachines()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(catalogue->SpotlightData().size(), 2u);
    EXPECT_EQ(events.seen, std::vector<std::string>{"SPOTLIGHT_GAMES_UPDATED false"}) << "the later record is dropped";
}

struct ReferenceCase {
    const char* name;
    std::optional<std::string> stored; // SpotlightAccessed
    // Minutes ahead of UTC: 60 puts local time one hour ahead, -300 five hours behind.
    int localOffsetMinutes;
    std::string unlockDate;
    bool isNew;
};

TEST_F(CatalogueSpotlightTest, UnlockDatesCompareWithTheStoredTimeTheSpotlightWasOpened) {
    // Both stored forms name 11:00 UTC on 20 December; the clock stands at 26 December 00:00 UTC.
    const std::string general = "12/20/2026 12:00:00";
    // This form names its own offset, while the general pattern above has none and is read in the
    // clock's local time.
    const std::string roundTrip = "2026-12-20T12:00:00.0000000+01:00";
    // Times without a zone are turned into UTC before they are compared. At offset 60 a plain
    // 12:30 is 11:30 UTC, later than 11:00; at -300 the stored 12:00 means 17:00 UTC, so 16:30Z is
    // earlier. The same step decides the limits: 23:00 on 11 April 2262 at -600 is 09:00 UTC on
    // the 12th and out of range, while 08:00 on the 12th at 600 is 22:00 UTC on the 11th and still
    // fits. A time that cannot be read makes nothing new, on either side.
    const ReferenceCase cases[] = {
        {"general pattern, later in UTC", general, 60, "2026-12-20T11:30:00Z", true},
        {"general pattern, earlier in UTC", general, 60, "2026-12-20T10:30:00Z", false},
        {"an equal time is not later", general, 60, "2026-12-20T11:00:00Z", false},
        {"round trip with an offset", roundTrip, 60, "2026-12-20T12:30:00.1234567+01:00", true},
        {"a zone-less unlock date is local time", general, 60, "2026-12-20T12:30:00", true},
        {"a zone-less unlock date is local time (earlier)", general, 60, "2026-12-20T11:30:00", false},
        {"a date alone is local midnight", roundTrip, 60, "2026-12-21", true},
        {"the stored local time follows the offset", general, -300, "2026-12-20T16:30:00Z", false},
        {"the stored local time follows the offset (later)", general, -300, "2026-12-20T17:30:00Z", true},
        {"an unreadable unlock date is not new", general, 0, "soon", false},
        {"an unreadable stored time makes nothing new", std::string("yesterday"), 0, "2030-01-01T00:00:00Z", false},
        {"without a stored time the reference is now", std::nullopt, 0, "2026-12-26T00:00:01Z", true},
        {"without a stored time the reference is now (earlier)", std::nullopt, 0, "2026-12-25T23:59:59Z", false},
        // The clock holds 1677-09-21T00:12:44Z to 2262-04-11T23:47:16Z; beyond is unreadable.
        {"a stored general-pattern time after 2262", std::string("01/01/2263 00:00:00"), 0, "2030-01-01T00:00:00Z", false},
        {"an unlock date in the general pattern after 2262", general, 60, "01/01/2263 00:00:00", false},
        {"a zone-less stored time past the end in UTC", std::string("2262-04-11T23:00:00"), -600, "2030-01-01T00:00:00Z",
         false},
        {"a zone-less unlock date before the start in UTC", general, 120, "1677-09-21T01:00:00", false},
        {"a zone-less unlock date past the end on the wall clock only", general, 600, "2262-04-12T08:00:00", true},
        {"the clock's last second", general, 0, "2262-04-11T23:47:16Z", true},
        {"a date alone past the end", general, 0, "2262-04-12", false},
    };
    for (const auto& c : cases) {
        clock.SetLocalOffsetMinutes(c.localOffsetMinutes);
        // The key is deleted for cases without a stored time, or the value of the round before
        // would still be used.
        if (c.stored)
            Settings().SetString(GameDataManager::SPOTLIGHT_TIME_KEY, *c.stored);
        else
            Settings().DeleteKey(GameDataManager::SPOTLIGHT_TIME_KEY);
        // Fresh entries each round, so that a "new" label from the case before cannot answer for
        // this one.
        catalogue->SetGameLists({List("L1", "slots", {"A"})});
        events.seen.clear();
        Apply(1, {Unlock("A", c.unlockDate, "level")});
        EXPECT_EQ(LabelOf("A"), c.isNew ? std::optional<std::string>("new") : std::nullopt) << c.name;
        EXPECT_EQ(events.seen, std::vector<std::string>{c.isNew ? "SPOTLIGHT_GAMES_UPDATED true" : "SPOTLIGHT_GAMES_UPDATED false"})
            << c.name;
    }
}

TEST_F(CatalogueSpotlightTest, AnUnlockPushPutsTheGameFirstUnmarkedAndRecordsItOnce) {
    Frames(1); // the catalogue listens from its first frame
    // A is recorded beforehand, so the record made for the pushed X must come second.
    catalogue->SetUnlockedGames({Unlock("A", kOld, "level")});
    Apply(2, {Unlock("A", kOld, "level"), Unlock("B", kOld, "level")});
    events.seen.clear();

    Push({"X"});
    // The full order is now X, A, B, and the cap of 2 cuts off B.
    EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), (std::vector<std::string>{"X", "A"}));
    EXPECT_EQ(LabelOf("X"), std::nullopt);
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), 2) << "the cap is not recomputed";
    ASSERT_EQ(catalogue->UnlockedGamesData().size(), 2u);
    EXPECT_EQ(catalogue->UnlockedGamesData()[1].gameId, "X");
    // A push brings only ids, so the record made from it has no date.
    EXPECT_FALSE(catalogue->UnlockedGamesData()[1].unlockDate);
    EXPECT_EQ(events.seen, std::vector<std::string>{"SPOTLIGHT_GAMES_UPDATED false"});

    Push({"X"});
    EXPECT_EQ(catalogue->UnlockedGamesData().size(), 2u) << "a second push adds no second record";
    EXPECT_EQ(Ids(catalogue->SpotlightMachines()), (std::vector<std::string>{"X", "A", "B"}))
        << "a repeated unlock does not list the game twice";
}

// The unlocked records hold each game once, whether they came from the navigation reply or from
// pushes; a replacement forgets the earlier games.
TEST_F(CatalogueSpotlightTest, UnlockedRecordsHoldEachGameOnce) {
    Frames(1);
    // The repeat of A has a later date and another reason, so either field would show if it had
    // replaced the first record.
    catalogue->SetUnlockedGames({Unlock("A", kOld, "level"), Unlock("B"), Unlock("A", kNew, "admin"), Unlock("B")});
    ASSERT_EQ(catalogue->UnlockedGamesData().size(), 2u) << "repeats of the reply are kept out";
    EXPECT_EQ(catalogue->GetUnlockedGameInfoById("A")->reason, "level") << "the first record stands";

    // Only C and D are unknown, and they are added in the order they arrive; the second C must be
    // caught within the same push.
    Push({"C", "A", "C", "D", "B"});
    std::vector<std::string> ids;
    for (const auto& record : catalogue->UnlockedGamesData()) ids.push_back(record.gameId.value_or("?"));
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(catalogue->GetUnlockedGameInfoById("A")->unlockDate, kOld) << "a push does not replace a record";

    // The replacement has to forget which games were known as well as their records; otherwise the
    // push of A below would be taken for a repeat and leave no record.
    catalogue->SetUnlockedGames({Unlock("D", kNew, "level")});
    EXPECT_FALSE(catalogue->GetUnlockedGameInfoById("A")) << "the replaced records are gone";
    EXPECT_EQ(catalogue->GetUnlockedGameInfoById("D")->unlockDate, kNew);
    Push({"A", "D"});
    EXPECT_EQ(catalogue->UnlockedGamesData().size(), 2u);
    EXPECT_EQ(catalogue->UnlockedGamesData()[1].gameId, "A");
}

TEST_F(CatalogueSpotlightTest, AnUnlockPushOfAListedGameMovesItToTheFront) {
    Frames(1);
    Apply(3, {Unlock("A", kOld, "level"), Unlock("B", kNew, "level"), Unlock("C", kOld, "level")});
    events.seen.clear();
    // C is named twice and moves to the front once, while A and B keep their order behind it. The
    // game ghost has no entry to show, yet it still gets an unlock record.
    Push({"C", "ghost", "C"});
    EXPECT_EQ(Ids(catalogue->GetSpotlightMachines()), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(Ids(catalogue->SpotlightMachines()).size(), 3u);
    EXPECT_EQ(catalogue->UnlockedGamesData().size(), 2u) << "C and ghost, once each";
    EXPECT_EQ(events.seen, std::vector<std::string>{"SPOTLIGHT_GAMES_UPDATED true"}) << "B is still new";
}

TEST_F(CatalogueSpotlightTest, TheCatalogueStopsHearingPushesOnceDestroyed) {
    // The listener has to exist first; without this frame the test would pass even if nothing were
    // ever removed.
    Frames(1);
    Apply(3, {Unlock("A")});
    catalogue->Object().Destroy();
    // The destruction is complete after this frame, and the catalogue pointer must not be used
    // from here on.
    Frames(1);
    EXPECT_EQ(GameDataManager::Instance(), nullptr);
    events.seen.clear();
    Push({"X"}); // would reach a dead object if the listener stayed
    EXPECT_TRUE(events.seen.empty());
}

} // namespace
