/*
 * Builds navigation replies from short entry names, opens the sub-lobby they describe and turns
 * its strip back into text that a test can compare. A test gives icons and builds a ListReply with
 * the same entries, then calls Open, which taps nothing but asks the navigator directly. The
 * readers of the strip pass over objects that are being destroyed, so a rebuilt strip reads
 * correctly before the old buttons are gone. Favourites can be checked on both sides: as the
 * catalogue holds them and as they were last sent to the server.
 */
#pragma once
// A sub-lobby opened from the main row against the simulator: the row, the catalogue and the
// sub-lobby templates, with navigation replies whose lists are given entry by entry.
#include "../navigator/NavigatorFixture.h"
#include "lobby/sublobby/CasinoSubLobby.h"
#include "lobby/sublobby/GameButton.h"
#include "lobby/sublobby/SquareGameButtonColumn.h"
#include "lobby/sublobby/SubLobbyTemplates.h"
#include "platform/ui/EventSystem.h"

namespace SubLobbyTests {

using namespace NavigatorTests;
using Morrowgate::KestroCasino::CasinoSubLobby;
using Morrowgate::KestroCasino::GameButton;
using Morrowgate::KestroCasino::SquareGameButtonColumn;

// "T1" is a tall entry of game t1, "s2" a square one of s2. Every game has a provider and the
// unlock level 5; a game id starting with "x" has no descriptor.
inline json ListReply(const std::vector<std::string>& entries, bool contentGating, json unlocked = json::array(),
                      json favorites = json::array()) {
    json machines = json::array(), games = json::array();
    for (const auto& e : entries) {
        // The id is the entry in lower case, while the capital that marks a tall game is read from
        // the untouched entry below. "T1" and "t1" therefore mean the same game in two shapes.
        std::string id = e;
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF, and char may be signed.
        for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        machines.push_back(Machine(id, {{"tallIcon", std::isupper(static_cast<unsigned char>(e[0])) != 0}}));
        if (id[0] != 'x')
            games.push_back({{"id", id}, {"name", id}, {"title", "Title " + id}, {"provider", "fixture"}, {"unlockLevel", 5}});
    }
    // The list id is the one that the row's button points to and that Open uses by default; the
    // three must stay equal.
    json lists = json::array({{{"_id", "L-sub"}, {"type", "slots"}, {"contentGating", contentGating}, {"machines", machines}}});
    json rules = {{"_id", "rules-1"},
                  {"limitedTime", false},
                  {"buttons", json::array({json::array({Button("slots", "lobby", "small", "L-sub")})})}};
    // The limit of three favourites is low enough for a test to fill it with a few entries.
    return {{"navigation", rules},        {"gameLists", lists},         {"games", games},
            {"spotlightGames", json::array()}, {"maxSpotlightGames", 6}, {"unlockedGames", unlocked},
            {"favoriteGames", {{"maxFavGames", 3}, {"games", favorites}}}};
}

class SubLobbyFixture : public NavigatorFixture {
protected:
    std::vector<Morrowgate::KestroCasino::PopupListEditor> ExtraPopupEntries() const override {
        return SubLobbyTemplates::Entries();
    }

    void SetUp() override {
        NavigatorFixture::SetUp();
        // Templates are not registered on an engine whose base setup failed; the failure ends the
        // base SetUp but not this one.
        if (HasFatalFailure()) return;
        SubLobbyTemplates::Register(engine);
    }

    void GiveIconsFor(const std::vector<std::string>& entries) {
        std::vector<std::string> ids;
        // Takes a copy, so lowering the letters leaves the caller's entries with the capitals that
        // ListReply needs.
        for (auto e : entries) {
            for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            ids.push_back(e);
        }
        GiveIcons(ids);
    }

    CasinoSubLobby* Open(const std::string& listId = "L-sub") {
        navigator->OpenSubLobby(listId);
        Frames(1);
        // Searched one frame after the request. Null means that no sub-lobby object is there or
        // that it lacks its component.
        auto* object = navigator->Object().Find("CasinoSubLobby");
        return object ? object->GetComponent<CasinoSubLobby>() : nullptr;
    }

    static std::string IdOf(Platform::GameObject* object) {
        auto* b = object ? object->GetComponent<GameButton>() : nullptr;
        // A missing object, a button without machine info and an info without a game id all read
        // as "?", so something unexpected shows up in the strip's text and does not crash the
        // test.
        return b && b->savedMachineInfo ? b->savedMachineInfo->GameId.value_or("?") : "?";
    }

    // "t1 [s2 s3] [s4]": the strip's live columns in order.
    static std::string Strip(const CasinoSubLobby& lobby) {
        std::string out;
        for (auto* child : lobby.content->Children()) {
            // A destroyed object stays among its parent's children for a while, so both levels
            // filter. A column whose buttons are all going reads as "[]".
            if (child->IsDestroying()) continue;
            if (!out.empty()) out += " ";
            if (auto* column = child->GetComponent<SquareGameButtonColumn>()) {
                out += "[";
                bool first = true;
                for (auto* b : child->Children()) {
                    if (b->IsDestroying()) continue;
                    out += (first ? "" : " ") + IdOf(b);
                    first = false;
                }
                out += "]";
            } else {
                out += IdOf(child);
            }
        }
        return out;
    }

    static GameButton* ButtonOf(const CasinoSubLobby& lobby, const std::string& id) {
        for (auto* child : lobby.content->Children()) {
            if (child->IsDestroying()) continue;
            // Tall buttons are direct children and match here. A square column has no button of
            // its own, so its children are searched next.
            if (IdOf(child) == id) return child->GetComponent<GameButton>();
            for (auto* b : child->Children())
                if (!b->IsDestroying() && IdOf(b) == id) return b->GetComponent<GameButton>();
        }
        return nullptr;
    }

    std::vector<std::string> FavoriteIds() const { return catalogue->GetFavoritesGameIds(); }

    // The game list of the last POST to "/favgames"; empty when none came.
    std::optional<json> LastFavoritesSent() const {
        // Later requests overwrite earlier ones. A body that is not valid JSON yields a discarded
        // value and no exception, so it still differs from an empty optional.
        std::optional<json> last;
        for (const auto& r : admin->Requests())
            if (r.path == "/favgames") last = json::parse(r.body, nullptr, false);
        return last;
    }
};

} // namespace SubLobbyTests
