/*
 * Carries the daily challenge traffic of one GameService: fetch the challenge, read the player's
 * progress on it, report events and claim the reward. The nested records are the request and reply
 * bodies, and each lists its JSON keys in a static Members tuple. Progress queries and event
 * reports share one reply type, so a caller can refresh its view from either. The claim is the
 * exception: its callback gets a plain string, which the caller must parse itself. The object
 * keeps no challenge state, only a reference to the service.
 */
#pragma once
// The daily challenge. Business failures arrive as errorCode and message of a successful reply.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

// A nested class of GameService, so it has to be declared inside that class before this definition
// compiles, and it may use the service's private members.
class GameService::DailyChallengeAPI {
public:
    // One task of the challenge. The texts are optional, so an absent text differs from an empty
    // one; the two numbers have no such state and start at 0.
    struct DailyChallengeObjective {
        std::optional<std::string> Name;
        std::optional<std::string> Description;
        std::optional<std::string> Type;
        std::optional<std::string> GameType;
        std::optional<std::string> ObjectiveType;
        // A list in spite of the singular name; it may be absent, or present with no entries.
        std::optional<std::vector<std::string>> Game;
        int32_t Amount = 0;
        int32_t Points = 0;
        std::optional<std::string> Difficulty;
        static constexpr auto Members() {
            using R = DailyChallengeObjective;
            // Ties each member to its JSON key. A member added to the struct must be added here
            // too, because nothing else in the struct names it for JSON.
            return std::tuple{Json::Field("Name", &R::Name),         Json::Field("Description", &R::Description),
                              Json::Field("Type", &R::Type),         Json::Field("GameType", &R::GameType),
                              Json::Field("ObjectiveType", &R::ObjectiveType), Json::Field("Game", &R::Game),
                              Json::Field("Amount", &R::Amount),     Json::Field("Points", &R::Points),
                              Json::Field("Difficulty", &R::Difficulty)};
        }
    };

    // One entry of the Rewards list. Amount cannot tell "not given" from a real 0.
    struct DailyChallengeReward {
        std::optional<std::string> Name;
        std::optional<std::string> Item;
        int32_t Amount = 0;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Name", &DailyChallengeReward::Name), Json::Field("Item", &DailyChallengeReward::Item),
                              Json::Field("Amount", &DailyChallengeReward::Amount)};
        }
    };

    // Reply of GetDailyChallenge. It holds either a challenge or the reason why there is none,
    // which is why the lists and texts are all optional.
    struct DailyChallengeResponse {
        std::optional<std::string> ChallengeID;
        std::optional<std::string> HostID;
        // Kept as the text received; code that needs a time must parse it.
        std::optional<std::string> EndDate;
        // Test for a value before iterating: a reply that only reports an error need not hold a
        // list.
        std::optional<std::vector<DailyChallengeObjective>> Objectives;
        std::optional<std::vector<DailyChallengeReward>> Rewards;
        std::optional<std::string> Cohort;
        // Read this in onSuccess before using the rest, since reaching that callback does not
        // prove that a challenge was returned. It is 0 in a fresh record.
        int32_t ErrorCode = 0;
        std::optional<std::string> Message;
        int32_t MinLevel = 0;
        int32_t Buffer = 0;
        std::optional<std::string> Status;
        static constexpr auto Members() {
            using R = DailyChallengeResponse;
            return std::tuple{Json::Field("ChallengeID", &R::ChallengeID), Json::Field("HostID", &R::HostID),
                              Json::Field("EndDate", &R::EndDate),         Json::Field("Objectives", &R::Objectives),
                              Json::Field("Rewards", &R::Rewards),         Json::Field("Cohort", &R::Cohort),
                              Json::Field("ErrorCode", &R::ErrorCode),     Json::Field("Message", &R::Message),
                              Json::Field("MinLevel", &R::MinLevel),       Json::Field("Buffer", &R::Buffer),
                              Json::Field("Status", &R::Status)};
        }
    };

    // Progress on one objective. It has just a name, an amount and a flag; descriptions, points
    // and difficulty exist only in DailyChallengeObjective, so a full display needs both replies.
    struct DailyChallengeProgressObjective {
        std::optional<std::string> Name;
        int32_t Amount = 0;
        bool Completed = false;
        static constexpr auto Members() {
            using R = DailyChallengeProgressObjective;
            return std::tuple{Json::Field("Name", &R::Name), Json::Field("Amount", &R::Amount),
                              Json::Field("Completed", &R::Completed)};
        }
    };

    // Reply of both GetDailyChallengeProgress and DailyChallengeEvent. A change to its members
    // therefore affects the reading of progress and the reporting of events alike.
    struct DailyChallengeProgressResponse {
        std::optional<std::string> Id;
        std::optional<std::string> UserID;
        std::optional<std::string> HostID;
        std::optional<std::string> ChallengeID;
        std::optional<std::string> EndDate;
        std::optional<std::vector<DailyChallengeProgressObjective>> Objectives;
        // Applies to the challenge as a whole, whereas Completed is kept per objective.
        bool Claimed = false;
        int32_t ErrorCode = 0;
        std::optional<std::string> Message;
        std::optional<std::string> Status;
        static constexpr auto Members() {
            using R = DailyChallengeProgressResponse;
            // The third argument gives the server's spelling, "_id", for the member called Id
            // here; the other keys need no separate spelling.
            return std::tuple{Json::Field("Id", &R::Id, "_id"),         Json::Field("UserID", &R::UserID),
                              Json::Field("HostID", &R::HostID),        Json::Field("ChallengeID", &R::ChallengeID),
                              Json::Field("EndDate", &R::EndDate),      Json::Field("Objectives", &R::Objectives),
                              Json::Field("Claimed", &R::Claimed),      Json::Field("ErrorCode", &R::ErrorCode),
                              Json::Field("Message", &R::Message),      Json::Field("Status", &R::Status)};
        }
    };

    // A single event, despite the plural name; the request holds a vector of these.
    struct DailyChallengeEvents {
        std::optional<std::string> Name;
        int32_t Amount = 0;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Name", &DailyChallengeEvents::Name),
                              Json::Field("Amount", &DailyChallengeEvents::Amount)};
        }
    };

    // Body of DailyChallengeEvent. Several events can go out in one request, for example two
    // entries with amounts 1 and 5, and one progress reply answers them together.
    struct DailyChallengeEventRequest {
        // The key is "UserHash" and must be filled in by the caller, as DailyChallengeEvent takes
        // no separate hash argument.
        std::optional<std::string> UserHash;
        std::optional<std::vector<DailyChallengeEvents>> Events;
        static constexpr auto Members() {
            return std::tuple{Json::Field("UserHash", &DailyChallengeEventRequest::UserHash),
                              Json::Field("Events", &DailyChallengeEventRequest::Events)};
        }
    };

    // Explicit, so a GameService is not silently converted into this API object.
    explicit DailyChallengeAPI(GameService& service) : service(service) {}

    // POST "/challengemodule/getChallenge".
    WebRequestResultPtr GetDailyChallenge(const std::string& hash, SuccessCallback<DailyChallengeResponse> onSuccess,
                                          FailCallback onFail);
    // POST "/challengemodule/challengeProgress".
    WebRequestResultPtr GetDailyChallengeProgress(const std::string& hash,
                                                  SuccessCallback<DailyChallengeProgressResponse> onSuccess,
                                                  FailCallback onFail);
    // POST "/challengemodule/challengeEvent".
    WebRequestResultPtr DailyChallengeEvent(const DailyChallengeEventRequest& request,
                                            SuccessCallback<DailyChallengeProgressResponse> onSuccess,
                                            FailCallback onFail);
    // POST "/challengemodule/claimChallengeReward"; the reply is a JSON text.
    WebRequestResultPtr ClaimDailyChallenge(const std::string& hash, SuccessCallback<std::string> onSuccess,
                                            FailCallback onFail);

private:
    // Not owned. The service must outlive this object, and the reference cannot be pointed at
    // another service later.
    GameService& service;
};

} // namespace Ostrel::GameHub
