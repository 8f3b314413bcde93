/*
 * Checks how the catalogue keeps the player's favourite games: taken from a server reply, edited
 * one at a time, or replaced by a local list. Each test starts from two loaded game lists and an
 * empty event record, calls the catalogue, then compares the resulting ids in order and the number
 * of toggle events. The order matters because the newest favourite is last and the cap cuts from
 * the front. The server reply also carries the cap, which is applied to the reply's own games but
 * not to local edits.
 */
#include "CatalogueFixture.h"

using namespace CatalogueTests;

namespace {

class CatalogueFavoritesTest : public CatalogueFixture {
protected:
    // Lists holding g1..g8, g3 twice.
    void SetUp() override {
        // The events are cleared after the lists are set, so nothing recorded while loading enters
        // a test's counts. g3 is in both lists, at index 2 of L1 and index 0 of L2, which gives
        // the tests two entries for one game.
        CatalogueFixture::SetUp();
        catalogue->SetGameLists({List("L1", "slots", {"g1", "g2", "g3", "g4"}), List("L2", "table", {"g3", "g5", "g6", "g7", "g8"})});
        events.seen.clear();
    }
    // Passing no games builds a reply without a list, which is not the same as an empty list: it
    // changes the cap and leaves the favourites as they are.
    static Favorite Reply(int32_t cap, std::optional<std::vector<std::string>> games) {
        Favorite favorite;
        favorite.maxFavGames = cap;
        favorite.games = std::move(games);
        return favorite;
    }
    int Toggles() const { return static_cast<int>(std::count(events.seen.begin(), events.seen.end(), "FAVORITE_GAME_TOGGLED")); }
};

struct ServerFavoritesCase {
    const char* name;
    int32_t cap;
    std::optional<std::vector<std::string>> games;
    std::vector<std::string> expected;
    int toggles;
};

TEST_F(CatalogueFavoritesTest, ServerFavouritesKeepTheNewestWithinTheCap) {
    const std::vector<std::string> before{"g8"};
    // In the first row seven known ids exceed the cap of 5 by two, so g1 and g2 go from the front.
    // In the second, skipping unknown ids leaves g1 and g2, which fit the cap of 2; cutting first
    // would have kept "g2" and "gone", and so only g2.
    const ServerFavoritesCase cases[] = {
        {"seven known ids, cap 5: the first two go", 5, std::vector<std::string>{"g1", "g2", "g3", "g4", "g5", "g6", "g7"},
         {"g3", "g4", "g5", "g6", "g7"}, 1},
        {"ids in no list are skipped before the cut", 2, std::vector<std::string>{"g1", "nope", "g2", "gone"}, {"g1", "g2"}, 1},
        {"only unknown ids: empty, still posted", 4, std::vector<std::string>{"nope"}, {}, 1},
        {"no list: the favourites stay", 10, std::nullopt, before, 0},
        {"cap 0 keeps none", 0, std::vector<std::string>{"g1"}, {}, 1},
        {"a cap below zero keeps none", -3, std::vector<std::string>{"g1", "g2"}, {}, 1},
        {"exactly the cap keeps all", 2, std::vector<std::string>{"g2", "g1"}, {"g2", "g1"}, 1},
    };
    for (const auto& c : cases) {
        // Every row starts again from g8 alone, which no row's reply names, so a favourite left
        // over from before is easy to tell from a new one.
        catalogue->SetLocalFavorites({catalogue->GetMachineById("g8")});
        events.seen.clear();
        catalogue->SetFavorites(Reply(c.cap, c.games));
        EXPECT_EQ(Ids(catalogue->GetFavorites()), c.expected) << c.name;
        EXPECT_EQ(catalogue->GetFavoritesGameIds(), c.expected) << c.name;
        EXPECT_EQ(catalogue->MaxFavoriteGamesAllowed(), c.cap) << c.name << ": the cap is always taken";
        EXPECT_EQ(Toggles(), c.toggles) << c.name;
    }
}

TEST_F(CatalogueFavoritesTest, AnAbsentFavouritesRecordChangesNothing) {
    catalogue->SetFavorites(Reply(3, std::vector<std::string>{"g1"}));
    events.seen.clear();
    // Here the whole record is absent, so the cap stays at 3 too, unlike a record that only lacks
    // its games.
    catalogue->SetFavorites(std::nullopt);
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), std::vector<std::string>{"g1"});
    EXPECT_EQ(catalogue->MaxFavoriteGamesAllowed(), 3);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(CatalogueFavoritesTest, FavouritesAreTheListsOwnEntries) {
    catalogue->SetFavorites(Reply(5, std::vector<std::string>{"g3"}));
    ASSERT_EQ(catalogue->GetFavorites().size(), 1u);
    // Comparing addresses shows that the favourite refers to the entry inside the game list and is
    // not a copy of it.
    EXPECT_EQ(catalogue->GetFavorites()[0].get(), &catalogue->GameLists()[0].Machines[2]) << "the first g3 entry";
}

// listId and entryIndex choose the entry handed to the call; L2 with index 0, for example, is the
// second g3.
struct EditCase {
    const char* name;
    std::vector<std::string> start;
    bool add; // else remove
    std::string listId;
    size_t entryIndex;
    std::vector<std::string> expected;
    int toggles;
};

TEST_F(CatalogueFavoritesTest, AddingAndRemovingMatchByGameId) {
    const EditCase cases[] = {
        {"add appends as newest", {"g1"}, true, "L1", 1, {"g1", "g2"}, 1},
        {"add of a favourite through another entry of the game", {"g3"}, true, "L2", 0, {"g3"}, 0},
        {"add does not test the cap", {"g1", "g2"}, true, "L2", 1, {"g1", "g2", "g5"}, 1},
        {"remove through another entry of the game", {"g1", "g3"}, false, "L2", 0, {"g1"}, 1},
        {"remove of a game that is no favourite", {"g1"}, false, "L1", 1, {"g1"}, 0},
        {"remove from none", {}, false, "L1", 0, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<GameDataManager::MachineRef> start;
        for (const auto& id : c.start) start.push_back(catalogue->GetMachineById(id));
        catalogue->SetLocalFavorites(start);
        // Sets the cap to 2 without touching the favourites. The row that starts with g1 and g2 is
        // then already full, and adding g5 still gives three.
        catalogue->SetFavorites(Reply(2, std::nullopt));
        events.seen.clear();
        const auto& list = c.listId == "L1" ? catalogue->GameLists()[0] : catalogue->GameLists()[1];
        // A copy has its own address, so it can match a favourite only by its game id.
        GameDataManager::MachineRef entry(std::make_shared<Machines>(list.Machines[c.entryIndex]));
        if (c.add)
            catalogue->AddToFavorites(entry);
        else
            catalogue->RemoveFromFavorites(entry);
        EXPECT_EQ(catalogue->GetFavoritesGameIds(), c.expected) << c.name;
        EXPECT_EQ(Toggles(), c.toggles) << c.name;
    }
}

TEST_F(CatalogueFavoritesTest, RemovingDropsEveryFavouriteOfTheGameWithOneEvent) {
    // g3 is in the list twice, once as the catalogue's entry and once as a separate object, with
    // g2 behind them to show that the order of the rest holds.
    catalogue->SetLocalFavorites({catalogue->GetMachineById("g1"), catalogue->GetMachineById("g3"),
                                  std::make_shared<Machines>(Entry("g3")), catalogue->GetMachineById("g2")});
    catalogue->RemoveFromFavorites(catalogue->GetMachineById("g3"));
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(Toggles(), 1);
}

// Null entries and an entry without an id are ignored without an event. In a local list only the
// null is left out, and g1 after it is still taken.
TEST_F(CatalogueFavoritesTest, EntriesWithoutAGameIdAreRefused) {
    catalogue->AddToFavorites(nullptr);
    catalogue->AddToFavorites(std::make_shared<Machines>());
    catalogue->RemoveFromFavorites(nullptr);
    catalogue->SetLocalFavorites({nullptr, catalogue->GetMachineById("g1")});
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), std::vector<std::string>{"g1"});
    EXPECT_EQ(Toggles(), 0);
}

TEST_F(CatalogueFavoritesTest, LocalFavouritesReplaceTheListInTheGivenOrderWithoutAnEvent) {
    catalogue->SetFavorites(Reply(5, std::vector<std::string>{"g1", "g2"}));
    events.seen.clear();
    // The same two games in reverse order, so a list that kept its earlier order would fail.
    catalogue->SetLocalFavorites({catalogue->GetMachineById("g2"), catalogue->GetMachineById("g1")});
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), (std::vector<std::string>{"g2", "g1"}));
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(CatalogueFavoritesTest, TheCapIsReachedAtOrAboveIt) {
    const struct {
        int32_t cap;
        size_t count;
        bool reached;
    } cases[] = {{3, 2, false}, {3, 3, true}, {2, 3, true}, {0, 0, true}, {-1, 0, true}};
    for (const auto& c : cases) {
        // Only the cap is taken from this reply; the favourites left by the previous row are
        // replaced further down, before the check.
        catalogue->SetFavorites(Reply(c.cap, std::nullopt));
        std::vector<GameDataManager::MachineRef> favorites;
        for (size_t i = 0; i < c.count; ++i) favorites.push_back(catalogue->GetMachineById("g" + std::to_string(i + 1)));
        catalogue->SetLocalFavorites(favorites);
        EXPECT_EQ(catalogue->FavoritesMaxReached(), c.reached) << c.cap << " " << c.count;
    }
}

} // namespace
