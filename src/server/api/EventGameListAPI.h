/*
 * Describes the reply to an event game list request for one user and declares the call that
 * fetches it. The reply holds two parallel vectors, the event's lists and the games. An event list
 * extends the general GamesLists record from CoreGameInfo with status, timing, artwork and
 * columns, and its JSON keys are the base keys followed by its own. The caller receives the filled
 * reply through onSuccess.
 */
#pragma once
// Event game lists: the game lists of a leaderboard event, with their columns and timing.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/core/GameService.h"
#include "server/records/CoreGameInfo.h"

namespace Ostrel::GameHub {

// Inherits CoreGameInfo to bring its record types into scope; the shared records are defined
// there, so changing them also changes these replies.
class GameService::EventGameListAPI : public CoreGameInfo {
public:
    struct Columns {
        // The type is written with its CoreGameInfo prefix because the member has the same name
        // and hides it inside this struct.
        std::optional<std::vector<CoreGameInfo::Machines>> Machines;
        std::optional<std::string> MidgroundImg;
        bool TallIcon = false;

        static constexpr auto Members() {
            return std::tuple{Json::Field("Machines", &Columns::Machines),
                              Json::Field("MidgroundImg", &Columns::MidgroundImg),
                              Json::Field("TallIcon", &Columns::TallIcon)};
        }
    };

    // A game list with the event's own members after the list's.
    struct EventGamesLists : CoreGameInfo::GamesLists {
        // Separate from Status, StartTime and EndTime; nothing here derives one from another or
        // keeps them in agreement.
        bool Active = false;
        std::optional<std::string> Status;
        int32_t PromotionDays = 0;
        std::optional<std::string> Assets;
        std::optional<std::vector<std::string>> Leaderboards;
        // Start and end are plain text in this record, so comparing them with a clock needs
        // parsing first.
        std::optional<std::string> StartTime;
        std::optional<std::string> EndTime;
        std::optional<std::string> Paradigm;
        std::optional<std::vector<std::string>> Cohorts;
        std::optional<std::string> BackgroundImg;
        std::optional<std::vector<std::string>> Bookend;
        // Qualified for the same reason as Machines above: the member Columns would otherwise
        // clash with the type Columns.
        std::optional<std::vector<EventGameListAPI::Columns>> Columns;

        static constexpr auto Members() {
            using E = EventGamesLists;
            // This Members hides the inherited one, so the base tuple has to be joined in by hand.
            // Without the tuple_cat the fields of GamesLists would drop out of the JSON mapping.
            return std::tuple_cat(GamesLists::Members(),
                                  std::tuple{Json::Field("Active", &E::Active),
                                             Json::Field("Status", &E::Status),
                                             Json::Field("PromotionDays", &E::PromotionDays),
                                             Json::Field("Assets", &E::Assets),
                                             Json::Field("Leaderboards", &E::Leaderboards),
                                             Json::Field("StartTime", &E::StartTime),
                                             Json::Field("EndTime", &E::EndTime),
                                             Json::Field("Paradigm", &E::Paradigm),
                                             Json::Field("Cohorts", &E::Cohorts),
                                             Json::Field("BackgroundImg", &E::BackgroundImg),
                                             Json::Field("Bookend", &E::Bookend),
                                             Json::Field("Columns", &E::Columns)});
        }
    };

    struct EventGameListResponse {
        // Plain vectors, unlike the optional lists inside the records: callers can iterate at
        // once, but cannot tell a missing list from an empty one.
        std::vector<EventGamesLists> GameLists;
        std::vector<CoreGameInfo::Games> Games;

        static constexpr auto Members() {
            return std::tuple{Json::Field("GameLists", &EventGameListResponse::GameLists),
                              Json::Field("Games", &EventGameListResponse::Games)};
        }
    };

    explicit EventGameListAPI(GameService& service) : service(service) {}

    // GET "/eventGameList/<userid>"; the id is escaped as one path segment.
    WebRequestResultPtr EventGameList(const std::string& userid, SuccessCallback<EventGameListResponse> onSuccess,
                                      FailCallback onFail);

private:
    // Borrowed, not owned; the service has to live longer than this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
