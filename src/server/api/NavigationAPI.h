/*
 * Declares the records and calls for navigation data on top of GameService. A call sends a request
 * and later delivers one of these records to its success callback. The records describe themselves
 * to the JSON code through a static Members() tuple, which pairs a JSON name with a pointer to the
 * field. Text and lists are mostly optional, so a reader must test for a value first, while flags
 * and numbers are plain and start at false or zero.
 */
#pragma once
// The lobby's navigation: rules, game lists and games in one reply, custom banners, spotlight
// games and the player's favourites.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/api/EventGameListAPI.h"
#include "server/core/GameService.h"
#include "server/records/CoreGameInfo.h"

namespace Ostrel::GameHub {

// Nested in GameService but defined here, so GameService.h has to come first with its declaration.
// Nesting also lets this class use private members of GameService.
class GameService::NavigationAPI {
public:
    // Stands before NavigationRules because the rules hold buttons by value inside their nested
    // lists.
    struct NavigationButton {
        std::optional<std::string> name;
        std::optional<std::string> item;
        std::optional<std::string> type;
        std::optional<std::string> size;
        std::optional<std::string> image;
        bool comingSoon = false;
        bool customBannerEnabled = false;
        std::optional<std::string> customBanner;

        // This tuple is the record's only list of its fields, so a new field needs an entry here
        // as well as a declaration. The quoted names are part of the agreement with the server and
        // don't follow a rename of the C++ member.
        static constexpr auto Members() {
            using B = NavigationButton;
            return std::tuple{Json::Field("name", &B::name),
                              Json::Field("item", &B::item),
                              Json::Field("type", &B::type),
                              Json::Field("size", &B::size),
                              Json::Field("image", &B::image),
                              Json::Field("comingSoon", &B::comingSoon),
                              Json::Field("customBannerEnabled", &B::customBannerEnabled),
                              Json::Field("customBanner", &B::customBanner)};
        }
    };

    struct NavigationRules {
        std::optional<std::string> id;
        std::optional<std::string> name;
        bool limitedTime = false;
        // Start and end are kept as the text received; nothing in this record parses or compares
        // them, and active is a separate flag that isn't worked out from them.
        std::optional<std::string> startTime;
        std::optional<std::string> endTime;
        std::optional<std::string> cohort;
        // Button groups, each a list of buttons.
        std::optional<std::vector<std::vector<NavigationButton>>> buttons;
        bool active = false;

        static constexpr auto Members() {
            using R = NavigationRules;
            // The id is the one entry with a second name, "_id"; the others are known by their
            // member name alone.
            return std::tuple{Json::Field("id", &R::id, "_id"),     Json::Field("name", &R::name),
                              Json::Field("limitedTime", &R::limitedTime), Json::Field("startTime", &R::startTime),
                              Json::Field("endTime", &R::endTime),  Json::Field("cohort", &R::cohort),
                              Json::Field("buttons", &R::buttons),  Json::Field("active", &R::active)};
        }
    };

    // Used in three places: the spotlight games and the unlocked games of the navigation reply,
    // and the elements of GetSpotlight's list. A change to it touches both calls.
    struct GameUnlockInfo {
        std::optional<std::string> gameId;
        std::optional<std::string> unlockDate;
        std::optional<std::string> reason;

        static constexpr auto Members() {
            return std::tuple{Json::Field("gameId", &GameUnlockInfo::gameId),
                              Json::Field("unlockDate", &GameUnlockInfo::unlockDate),
                              Json::Field("reason", &GameUnlockInfo::reason)};
        }
    };

    struct Favorite {
        // The limit comes from the server along with the list. Zero is also the starting value, so
        // it can't tell a limit of zero from one that was never set.
        int32_t maxFavGames = 0;
        std::optional<std::vector<std::string>> games;

        static constexpr auto Members() {
            return std::tuple{Json::Field("maxFavGames", &Favorite::maxFavGames), Json::Field("games", &Favorite::games)};
        }
    };

    // One reply gathers parts that are independent of each other: a missing part leaves its
    // optional empty and says nothing about the rest. Test navigation, and then buttons inside it,
    // before reaching for the first group.
    struct NavigationResponse {
        std::optional<NavigationRules> navigation;
        std::optional<std::vector<EventGameListAPI::EventGamesLists>> events;
        std::optional<std::vector<CoreGameInfo::GamesLists>> gameLists;
        std::optional<std::vector<CoreGameInfo::Games>> games;
        std::optional<std::vector<GameUnlockInfo>> spotlightGames;
        // A plain number among optionals, so it has no unset state and reads 0 until a value is
        // stored.
        int32_t maxSpotlightGames = 0;
        std::optional<std::vector<GameUnlockInfo>> unlockedGames;
        std::optional<Favorite> favoriteGames;

        static constexpr auto Members() {
            using R = NavigationResponse;
            return std::tuple{Json::Field("navigation", &R::navigation),
                              Json::Field("events", &R::events),
                              Json::Field("gameLists", &R::gameLists),
                              Json::Field("games", &R::games),
                              Json::Field("spotlightGames", &R::spotlightGames),
                              Json::Field("maxSpotlightGames", &R::maxSpotlightGames),
                              Json::Field("unlockedGames", &R::unlockedGames),
                              Json::Field("favoriteGames", &R::favoriteGames)};
        }
    };

    // The whole favourites list, oldest first.
    struct FavoriteGamesRequest {
        std::optional<std::string> hash;
        // An empty list and an unset one are different values: the first states that there are no
        // favourites, the second gives no list at all. To add one game to three, send all four.
        std::optional<std::vector<std::string>> games;

        static constexpr auto Members() {
            return std::tuple{Json::Field("hash", &FavoriteGamesRequest::hash),
                              Json::Field("games", &FavoriteGamesRequest::games)};
        }
    };

    struct FavoriteGamesResponse {
        std::optional<std::string> msg;

        static constexpr auto Members() { return std::tuple{Json::Field("msg", &FavoriteGamesResponse::msg)}; }
    };

    struct BannerDetails {
        // Here the member itself carries the underscore, so one name is enough, whereas
        // NavigationRules calls its member id and gives "_id" as a second name.
        std::optional<std::string> _id;
        std::optional<std::string> title;
        std::optional<std::string> imageURL;
        std::optional<std::string> bundleName;

        static constexpr auto Members() {
            return std::tuple{Json::Field("_id", &BannerDetails::_id), Json::Field("title", &BannerDetails::title),
                              Json::Field("imageURL", &BannerDetails::imageURL),
                              Json::Field("bundleName", &BannerDetails::bundleName)};
        }
    };

    // The member and the parameter share a name; in the initializer the outer one is the member
    // and the one in brackets the parameter.
    explicit NavigationAPI(GameService& service) : service(service) {}

    // GET "/navigation/" with the query hash.
    WebRequestResultPtr GetNavigation(const std::string& hash, SuccessCallback<NavigationResponse> onSuccess,
                                      FailCallback onFail);
    // GET "/navigation/custombanners".
    WebRequestResultPtr GetCustomBanner(SuccessCallback<std::vector<BannerDetails>> onSuccess, FailCallback onFail);
    // GET "/spotlightgames/" with the query hash.
    WebRequestResultPtr GetSpotlight(const std::string& hash, SuccessCallback<std::vector<GameUnlockInfo>> onSuccess,
                                     FailCallback onFail);
    // POST "/favgames" with the request as its body.
    WebRequestResultPtr UpdateFavorites(const FavoriteGamesRequest& request,
                                        SuccessCallback<FavoriteGamesResponse> onSuccess, FailCallback onFailure);

private:
    // Borrowed, not owned: the GameService must outlive this object. Being a reference, it can't
    // be pointed at another service later.
    GameService& service;
};

} // namespace Ostrel::GameHub
