/*
 * Plain data records for game lists and game descriptors, each describing itself to the JSON
 * layer. A record's static Members() returns a tuple that pairs JSON names with member pointers,
 * so the mapping needs no instance. The records nest: a game list holds its lobby entries, while a
 * game holds bet levels and bet categories, and a category holds bet levels of its own. A member
 * left out of its tuple is not part of the mapping, so the two must be changed together.
 */
#pragma once
// The game-list records that the catalogue, the lobby's buttons, the web game host and the
// leaderboard popups share: game lists, their lobby entries and the game descriptors.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"

namespace Ostrel::GameHub {

// Serves only as a scope for the nested records and has no data of its own. Order matters inside
// it: a record must be declared before another one uses it as a member type.
class CoreGameInfo {
public:
    // The three numbers are plain 32-bit integers that start at 0, so a member that was never
    // filled cannot be told from a real 0.
    struct BetLevels {
        int32_t Factor = 0;
        int32_t BetStake = 0;
        int32_t MinXp = 0;

        static constexpr auto Members() {
            return std::tuple{Json::Field("Factor", &BetLevels::Factor), Json::Field("BetStake", &BetLevels::BetStake),
                              Json::Field("MinXp", &BetLevels::MinXp)};
        }
    };

    struct BetCategories {
        std::optional<std::string> BetCategoryId;
        // The type is written with its outer class because the member has the same name;
        // unqualified, the name would mean two things within this struct. An absent list (nullopt)
        // stays distinct from an empty one.
        std::optional<std::vector<CoreGameInfo::BetLevels>> BetLevels;
        std::optional<std::string> Name;

        static constexpr auto Members() {
            return std::tuple{Json::Field("BetCategoryId", &BetCategories::BetCategoryId),
                              Json::Field("BetLevels", &BetCategories::BetLevels),
                              Json::Field("Name", &BetCategories::Name)};
        }
    };

    // One lobby entry of a game list.
    struct Machines {
        // The text members are optional, so code must check them before use; nullopt and an empty
        // string are different states.
        std::optional<std::string> GameId;
        std::optional<std::string> LeaderboardId;
        std::optional<std::string> Descriptor;
        std::optional<std::string> Img;
        // Flags are plain bools that start as false, so an unset flag reads the same as one that
        // is off.
        bool TallIcon = false;
        bool Featured = false;
        bool NewGame = false;
        std::optional<std::string> Label;
        bool ComingSoon = false;
        bool ComingSoonIE = false;
        bool KindleExclusions = false;
        bool LimitedTimeGame = false;
        // Both ends of the period are kept as text. Nothing here parses them or checks that the
        // start comes before the expiration, nor that they are present when LimitedTimeGame is
        // true.
        std::optional<std::string> LimitedTimeGameStart;
        std::optional<std::string> LimitedTimeGameExpiration;

        static constexpr auto Members() {
            using M = Machines;
            // The quoted names are the JSON side and the pointers the C++ side, so renaming a C++
            // member leaves the JSON name as it is unless the string is changed too.
            return std::tuple{Json::Field("GameId", &M::GameId),
                              Json::Field("LeaderboardId", &M::LeaderboardId),
                              Json::Field("Descriptor", &M::Descriptor),
                              Json::Field("Img", &M::Img),
                              Json::Field("TallIcon", &M::TallIcon),
                              Json::Field("Featured", &M::Featured),
                              Json::Field("NewGame", &M::NewGame),
                              Json::Field("Label", &M::Label),
                              Json::Field("ComingSoon", &M::ComingSoon),
                              Json::Field("ComingSoonIE", &M::ComingSoonIE),
                              Json::Field("KindleExclusions", &M::KindleExclusions),
                              Json::Field("LimitedTimeGame", &M::LimitedTimeGame),
                              Json::Field("LimitedTimeGameStart", &M::LimitedTimeGameStart),
                              Json::Field("LimitedTimeGameExpiration", &M::LimitedTimeGameExpiration)};
        }
    };

    // One game list: a lobby column, row or sub-lobby.
    struct GamesLists {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
        std::optional<std::string> Type;
        std::optional<std::string> Template;
        bool ContentGating = false;
        // Held as undecoded text; this record gives it no structure.
        std::optional<std::string> Blob;
        // Unlike the optional lists in this class, this one is a plain vector: it can be looped
        // over without a check, but an absent list and an empty one look the same.
        std::vector<CoreGameInfo::Machines> Machines;

        static constexpr auto Members() {
            using L = GamesLists;
            // Id is the one field here that passes an extra name, "_id", to Json::Field; keep it
            // when the list is edited.
            return std::tuple{Json::Field("Id", &L::Id, "_id"),       Json::Field("Name", &L::Name),
                              Json::Field("Type", &L::Type),          Json::Field("Template", &L::Template),
                              Json::Field("ContentGating", &L::ContentGating), Json::Field("Blob", &L::Blob),
                              Json::Field("Machines", &L::Machines)};
        }
    };

    // What a game button and the web game host use to launch a game.
    struct Games {
        std::optional<std::string> Name;
        // Id and machineID are separate optional texts, and nothing in the record ties one to the
        // other or requires either.
        std::optional<std::string> Id;
        std::optional<std::string> machineID;
        std::optional<std::string> Url;
        std::optional<std::string> Title;
        std::optional<std::string> Provider;
        std::optional<std::string> Imageurl;
        std::optional<std::string> logoUrlSquare;
        std::optional<std::string> Overlayimageurl;
        std::optional<std::string> Description;
        std::optional<std::string> Subtext;
        std::optional<std::string> Betlines;
        // Starts at 0, so a game whose level was never filled in compares as unlocked from level
        // 0.
        int32_t UnlockLevel = 0;
        // Bet levels can appear here directly and also inside each entry of BetCategories; the
        // record does not merge them or keep them consistent.
        std::optional<std::vector<CoreGameInfo::BetLevels>> BetLevels;
        std::optional<std::vector<CoreGameInfo::BetCategories>> BetCategories;
        std::optional<std::string> Data;

        static constexpr auto Members() {
            using G = Games;
            return std::tuple{Json::Field("Name", &G::Name),
                              Json::Field("Id", &G::Id),
                              Json::Field("machineID", &G::machineID),
                              Json::Field("Url", &G::Url),
                              Json::Field("Title", &G::Title),
                              Json::Field("Provider", &G::Provider),
                              Json::Field("Imageurl", &G::Imageurl),
                              Json::Field("logoUrlSquare", &G::logoUrlSquare),
                              Json::Field("Overlayimageurl", &G::Overlayimageurl),
                              Json::Field("Description", &G::Description),
                              Json::Field("Subtext", &G::Subtext),
                              Json::Field("Betlines", &G::Betlines),
                              Json::Field("UnlockLevel", &G::UnlockLevel),
                              Json::Field("BetLevels", &G::BetLevels),
                              Json::Field("BetCategories", &G::BetCategories),
                              Json::Field("Data", &G::Data)};
        }
    };
};

} // namespace Ostrel::GameHub
