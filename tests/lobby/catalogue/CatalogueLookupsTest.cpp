/*
 * Checks the read side of the catalogue: what its getters answer once lists, descriptors, unlock
 * records, banners and icons have been put in. Cases call the setters directly and run no frame,
 * so no server or scene start is involved. The common rules are that the first match in stored
 * order wins, keys compare exactly, and a miss gives an empty or null answer. Entries are often
 * compared by address, because two entries may carry the same game id and only the address tells
 * which one was returned.
 */
#include "CatalogueFixture.h"

using namespace CatalogueTests;
using CommonValues::LobbyType;

namespace {

class CatalogueLookupsTest : public CatalogueFixture {};

// No setter has run yet, so this fixes what callers get between the creation of the catalogue and
// its first reply: empty answers, not failures.
TEST_F(CatalogueLookupsTest, AnEmptyCatalogueAnswersNothingAndItsCapsAreZero) {
    EXPECT_FALSE(catalogue->GetGameInfoById("a"));
    EXPECT_FALSE(catalogue->GetGameInfoByName("name-a"));
    EXPECT_EQ(catalogue->GetMachineById("a"), nullptr);
    EXPECT_FALSE(catalogue->GetUnlockedGameInfoById("a"));
    EXPECT_FALSE(catalogue->GetFirstGameInList("L"));
    EXPECT_FALSE(catalogue->GetGameListIDByType(LobbyType::slots));
    EXPECT_FALSE(catalogue->GetCustomBannerBundleNameByID("b1"));
    EXPECT_TRUE(catalogue->FavoritesMaxReached()) << "a cap of 0 is reached at once";
    EXPECT_TRUE(catalogue->GetSpotlightMachines().empty());
    EXPECT_EQ(catalogue->MaxFavoriteGamesAllowed(), 0);
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), 0);
}

TEST_F(CatalogueLookupsTest, MachineByIdIsTheFirstEntryInListOrder) {
    StandardLists();
    auto b = catalogue->GetMachineById("b");
    ASSERT_NE(b, nullptr);
    // Both lists hold an entry with the id b at position 1, so comparing ids would pass for
    // either; the address proves it is the one from the first list.
    EXPECT_EQ(b.get(), &catalogue->GameLists()[0].Machines[1]) << "slots comes before table";
    EXPECT_EQ(catalogue->GetMachineById("d").get(), &catalogue->GameLists()[1].Machines[0]);
    EXPECT_EQ(catalogue->GetMachineById("x"), nullptr) << "a descriptor without an entry";
    EXPECT_EQ(catalogue->GetMachineById("B"), nullptr) << "ids compare exactly";
}

TEST_F(CatalogueLookupsTest, ReplacingTheListsRebuildsTheIndexAndHeldEntriesStayValid) {
    StandardLists();
    auto held = catalogue->GetMachineById("a");
    // The new lists drop b and move a from position 0 to 1, so an index left over from the old
    // lists would show up as a found b or a wrong address for a.
    catalogue->SetGameLists({List("L2", "hot", {"z", "a"})});
    EXPECT_EQ(catalogue->GetMachineById("b"), nullptr);
    EXPECT_EQ(catalogue->GetMachineById("a").get(), &catalogue->GameLists()[0].Machines[1]);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GameId, "a") << "an entry handed out before keeps its old list alive";
    // Since held still owns its entry, that address cannot have been reused, and a difference here
    // really means two objects.
    EXPECT_NE(held.get(), catalogue->GetMachineById("a").get());
}

struct LobbyTypeCase {
    std::string listId;
    LobbyType expected;
};

TEST_F(CatalogueLookupsTest, LobbyTypeOfAListIsTheKindItsTypeNamesExactly) {
    catalogue->SetGameLists({List("L-slots", "slots", {"a"}), List("L-caps", "Slots", {"a"}),
                             List("L-new", "new", {}), List("L-odd", "bingo", {}), List("L-hot", "hot", {"a"})});
    // The List builder sets a type each time, so a list without one has to be made by hand.
    GamesLists untyped;
    untyped.Id = "L-untyped";
    // This is a copy; handing it back below replaces the whole set, with the untyped list added at
    // the end.
    auto lists = catalogue->GameLists();
    lists.push_back(untyped);
    catalogue->SetGameLists(lists);
    // The text "new" maps to the enumerator new_, since new is a C++ keyword. "Slots" with a
    // capital and the unknown "bingo" end as notapplicable, the same answer that a missing list
    // gives, so callers cannot tell these cases apart.
    const LobbyTypeCase cases[] = {
        {"L-slots", LobbyType::slots},         {"L-caps", LobbyType::notapplicable},
        {"L-new", LobbyType::new_},            {"L-odd", LobbyType::notapplicable},
        {"L-hot", LobbyType::hot},             {"L-untyped", LobbyType::notapplicable},
        {"", LobbyType::notapplicable},        {"L-missing", LobbyType::notapplicable},
    };
    for (const auto& c : cases) EXPECT_EQ(catalogue->GetLobbyType(c.listId), c.expected) << c.listId;
}

TEST_F(CatalogueLookupsTest, ListIdByTypeIsTheFirstListOfThatKind) {
    // The table list stands first, so the answer L2 shows both that other kinds are passed over
    // and that the later slots list L3 does not win.
    catalogue->SetGameLists({List("L1", "table", {}), List("L2", "slots", {}), List("L3", "slots", {})});
    EXPECT_EQ(catalogue->GetGameListIDByType(LobbyType::slots), "L2");
    EXPECT_EQ(catalogue->GetGameListIDByType(LobbyType::table), "L1");
    EXPECT_FALSE(catalogue->GetGameListIDByType(LobbyType::hot));
    EXPECT_FALSE(catalogue->GetGameListIDByType(LobbyType::notapplicable));
}

TEST_F(CatalogueLookupsTest, FirstGameInListIsTheDescriptorOfTheFirstEntryOnly) {
    // In L1 the second entry, a, does have a descriptor. An empty answer for L1 therefore shows
    // that the lookup stops at the first entry instead of searching on.
    catalogue->SetGameLists({List("L1", "slots", {"ghost", "a"}), List("L2", "table", {"b", "a"}), List("L3", "new", {})});
    catalogue->SetGames({Game("a"), Game("b")});
    EXPECT_FALSE(catalogue->GetFirstGameInList("L1")) << "the first entry's game has no descriptor";
    ASSERT_NE(catalogue->GetFirstMachineInList("L1"), nullptr);
    EXPECT_EQ(catalogue->GetFirstMachineInList("L1")->GameId, "ghost");
    ASSERT_TRUE(catalogue->GetFirstGameInList("L2"));
    EXPECT_EQ(catalogue->GetFirstGameInList("L2")->Id, "b");
    // An empty list and an unknown list id both answer null.
    EXPECT_EQ(catalogue->GetFirstMachineInList("L3"), nullptr);
    EXPECT_EQ(catalogue->GetFirstMachineInList("L9"), nullptr);
}

TEST_F(CatalogueLookupsTest, DescriptorsAreFoundByIdAndByNameFirstMatchFirst) {
    auto twin = Game("a2");
    // The builder derives the name from the id, so the clash has to be set by hand: a and a2 now
    // share "name-a", and a comes first.
    twin.Name = "name-a";
    catalogue->SetGames({Game("a"), twin, Game("b")});
    EXPECT_EQ(catalogue->GetGameInfoByName("name-a")->Id, "a");
    EXPECT_EQ(catalogue->GetGameInfoById("b")->Name, "name-b");
    EXPECT_FALSE(catalogue->GetGameInfoByName("NAME-A"));
}

TEST_F(CatalogueLookupsTest, GamesOfAnUnlockLevelAreThoseWithAnEntryInDescriptorOrder) {
    StandardLists();
    std::vector<std::string> ids;
    // Dereferencing Id is allowed because the Game builder fills it in for each descriptor.
    for (const auto& game : catalogue->GetGamesByUnlockLevel(3)) ids.push_back(*game.Id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "c", "d"})) << "x has level 3 but stands in no list";
    EXPECT_TRUE(catalogue->GetGamesByUnlockLevel(4).empty());
}

TEST_F(CatalogueLookupsTest, SetGamesPostsGamesSetEvenForAnEmptyList) {
    catalogue->SetGames({Game("a")});
    // The second call replaces the first list rather than adding to it, which is why a is gone
    // below although the event was posted both times.
    catalogue->SetGames({});
    EXPECT_EQ(events.seen, (std::vector<std::string>{"GDM_GAMES_SET", "GDM_GAMES_SET"}));
    EXPECT_FALSE(catalogue->GetGameInfoById("a"));
}

TEST_F(CatalogueLookupsTest, UnlockedGamesAndCustomBannersAreFoundFirstMatchFirst) {
    // Both records belong to a and differ in their reason, so the reason tells which one was
    // returned.
    catalogue->SetUnlockedGames({Unlock("a", "2024-01-01T00:00:00Z", "level"), Unlock("a", std::nullopt, "admin")});
    EXPECT_EQ(catalogue->GetUnlockedGameInfoById("a")->reason, "level");
    GameDataManager::BannerDetails first, second;
    // Two banners share one id; the bundle name shows which of them the lookup picks.
    first._id = "b1";
    first.bundleName = "Summer_Banner";
    second._id = "b1";
    second.bundleName = "Other";
    catalogue->SetCustomBanners({first, second});
    EXPECT_EQ(catalogue->GetCustomBannerBundleNameByID("b1")->bundleName, "Summer_Banner");
    EXPECT_FALSE(catalogue->GetCustomBannerBundleNameByID("B1"));
}

TEST_F(CatalogueLookupsTest, SpritesAreFoundByGameAndByTheListsFirstEntryThatHasThem) {
    StandardLists();
    EXPECT_FALSE(catalogue->GetSpritesById("b"));
    EXPECT_FALSE(catalogue->GetSpritesByGameListId("L-slots"));
    GameDataManager::MachineIcons icons;
    icons.squareButton = Platform::UI::Sprite::Create("b_square", 10, 10);
    // The icons are put straight into the map, keyed by game id, because nothing in this case
    // loads them.
    catalogue->newMachineIcons["b"] = icons;
    ASSERT_TRUE(catalogue->GetSpritesById("b"));
    EXPECT_EQ(catalogue->GetSpritesById("b")->squareButton->name, "b_square");
    ASSERT_TRUE(catalogue->GetSpritesByGameListId("L-slots")) << "a has none, b is the first with icons";
    EXPECT_EQ(catalogue->GetSpritesByGameListId("L-slots")->squareButton->name, "b_square");
    // The icons of b are loaded by now, yet a list without entries and an unknown list still give
    // nothing.
    EXPECT_FALSE(catalogue->GetSpritesByGameListId("L-new"));
    EXPECT_FALSE(catalogue->GetSpritesByGameListId("L-missing"));
}

} // namespace
