/*
 * Builds JSON replies from fixed literals and integer indexes, so equal arguments give equal
 * bytes. The small builders return ordered_json values, which keep their keys in the order written
 * here, and the two reply functions nest those values under top-level keys and dump them as
 * compact text. Id() ties the parts together: a machine entry in a list and the game descriptor of
 * the same index carry the same id. Remainders of the index vary the fields, so neighbouring
 * entries differ without any randomness.
 */
#pragma once
// Catalogue-sized reply bodies made the same on every run: a game-list reply of about 1,000
// games with bet levels and categories (about 1 MB) and a lobby navigation reply.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>

namespace Bench {

namespace Detail {

// Eight fixed characters and n as 16 zero-padded hex digits make 24 characters, which fit the
// buffer with their ending zero. Id(10) ends in "00a", and distinct n give distinct ids.
inline std::string Id(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "5f1c0a9e%016x", n);
    return text;
}

// BetLevels(3, 500) gives stakes 500, 1000 and 1500 with minXp 0, 250 and 500. A count of 0 gives
// an empty array, not null.
inline nlohmann::ordered_json BetLevels(int count, int base) {
    auto levels = nlohmann::ordered_json::array();
    for (int i = 0; i < count; ++i)
        levels.push_back({{"factor", i + 1}, {"betStake", base * (i + 1)}, {"minXp", i * 250}});
    return levels;
}

// Each remainder picks one field's variant. For n = 7 the provider is entry 1, there are 1 + 1 = 2
// categories, the machineID ends in 1007, and betLevels holds 4 + 1 = 5 levels on a base of 100 +
// 3 * 150 = 550. "data" is a string that itself holds JSON, so its quotes are escaped in the reply
// and a decoder meets it as text.
inline nlohmann::ordered_json Game(int n) {
    static const char* providers[] = {"QDV", "IWG", "Everi", "PlayNGo", "Kestro", "Lumen"};
    std::string provider = providers[n % 6];
    std::string name = "dragon" + std::to_string(n);
    auto categories = nlohmann::ordered_json::array();
    for (int c = 0; c < 1 + n % 2; ++c)
        categories.push_back({{"betCategoryId", "cat-" + std::to_string(c)},
                              {"betLevels", BetLevels(3, 500 * (c + 1))},
                              {"name", c == 0 ? "standard" : "high"}});
    return {{"name", name},
            {"id", Id(n)},
            {"machineID", provider + "-" + std::to_string(1000 + n)},
            {"url", "https://g.test/" + provider + "/" + name + "/index.html"},
            {"title", "Dragon " + std::to_string(n)},
            {"provider", provider},
            {"imageurl", "https://a.test/" + name + "/tile.png"},
            {"logoUrlSquare", "https://a.test/" + name + "/logo_square.png"},
            {"overlayimageurl", "https://a.test/" + name + "/overlay.png"},
            {"description", "Dragons and big wins."},
            {"subtext", n % 5 == 0 ? "New!" : ""},
            {"betlines", "25"},
            {"unlockLevel", n % 30},
            {"betLevels", BetLevels(4 + n % 3, 100 + n % 4 * 150)},
            {"betCategories", categories},
            {"data", R"({"volatility":"high","rtp":96})"}};
}

// The caller passes `featured` because it depends on the list, while the other varying fields
// follow n: 18 has a leaderboard and a tall icon (divisible by 9 and 6) but is not new (18 % 11 =
// 7).
inline nlohmann::ordered_json Machine(int n, bool featured) {
    return {{"gameId", Id(n)},         {"leaderboardId", n % 9 == 0 ? "lb-1" : ""},
            {"descriptor", "game" + std::to_string(n)},
            {"img", "https://a.test/" + std::to_string(n) + "/tile.png"},
            {"tallIcon", n % 6 == 0},  {"featured", featured},
            {"newGame", n % 11 == 0},  {"label", ""},
            {"comingSoon", false},     {"comingSoonIE", false},
            {"kindleExclusions", false}, {"limitedTimeGame", false}};
}

inline nlohmann::ordered_json Lists(int games) {
    static const char* types[] = {"table", "slots", "featured", "kestro", "instantwin",
                                  "sports", "limitedtime", "new", "popular", "hot"};
    auto lists = nlohmann::ordered_json::array();
    for (int t = 0; t < 10; ++t) {
        auto machines = nlohmann::ordered_json::array();
        // Stepping by ten from t puts each game in exactly one list: with 1000 games, list 3 takes
        // 3, 13, ... 993, which is 100 machines. Index 2 is the "featured" type, so its machines
        // alone get the flag. With fewer than ten games the last lists keep an empty machines
        // array.
        for (int n = t; n < games; n += 10) machines.push_back(Machine(n, t == 2));
        lists.push_back({{"_id", Id(10000 + t)}, {"name", std::string(types[t]) + " games"}, {"type", types[t]},
                         {"template", "row"}, {"contentGating", false}, {"blob", ""}, {"machines", machines}});
    }
    return lists;
}

inline nlohmann::ordered_json Games(int count) {
    auto games = nlohmann::ordered_json::array();
    for (int n = 0; n < count; ++n) games.push_back(Game(n));
    return games;
}

} // namespace Detail

// The shape of the games-info reply: game lists and game descriptors.
inline std::string GameListReply(int games = 1000) {
    return nlohmann::ordered_json{{"gameLists", Detail::Lists(games)}, {"games", Detail::Games(games)}}.dump();
}

inline std::string NavigationReply(int games = 360) {
    // The item is the id that Lists() gives its entry 1, the "slots" list, so a button points at a
    // list present in the same reply.
    auto button = [](const std::string& name) {
        return nlohmann::ordered_json{{"name", name}, {"item", Detail::Id(10001)}, {"type", "sublobby"},
                                      {"size", "tall"}, {"image", "nav_" + name + ".png"}, {"comingSoon", false},
                                      {"customBannerEnabled", false}, {"customBanner", ""}};
    };
    auto buttons = nlohmann::ordered_json::array();
    // The braces hold three objects, not key-value pairs, so each push adds an array: four rows of
    // three buttons.
    for (int g = 0; g < 4; ++g) buttons.push_back({button("featured"), button("slots"), button("table")});
    auto events = nlohmann::ordered_json::array();
    for (int e = 0; e < 2; ++e) {
        auto machines = nlohmann::ordered_json::array();
        // With 360 games the step of 17 gives each event 22 machines: 0 to 357 for the first and 1
        // to 358 for the second.
        for (int n = e; n < games; n += 17) machines.push_back(Detail::Machine(n, false));
        events.push_back({{"_id", Detail::Id(20000 + e)}, {"name", "Event"}, {"type", "slots"}, {"machines", machines},
                          {"active", true}, {"status", "active"}, {"promotionDays", 3},
                          {"leaderboards", {"lb-0", "lb-2"}}, {"startTime", "2024-06-01T00:00:00.000Z"},
                          {"endTime", "2030-06-08T00:00:00.000Z"}, {"cohorts", {"all"}},
                          {"columns", {{{"machines", nlohmann::ordered_json::array()}, {"midgroundImg", "m.png"},
                                        {"tallIcon", true}}}}});
    }
    auto unlocks = nlohmann::ordered_json::array();
    for (int n = 0; n < 40; ++n)
        unlocks.push_back({{"gameId", Detail::Id(n)}, {"unlockDate", "2024-05-01T00:00:00.000Z"}, {"reason", "level"}});
    return nlohmann::ordered_json{
        {"navigation", {{"_id", Detail::Id(60000)}, {"name", "default"}, {"limitedTime", false},
                        {"cohort", "all"}, {"buttons", buttons}, {"active", true}}},
        {"events", events},
        {"gameLists", Detail::Lists(games)},
        {"games", Detail::Games(games)},
        {"spotlightGames", unlocks},
        {"maxSpotlightGames", 6},
        {"unlockedGames", unlocks},
        {"favoriteGames", {{"maxFavGames", 24}, {"games", {Detail::Id(1), Detail::Id(2)}}}}}
        .dump();
}

} // namespace Bench
