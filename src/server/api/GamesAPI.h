/*
 * Looks up games in the catalogue, either as a filtered list or singly by id. Both calls yield the
 * same GameInfo record, so code that shows a game need not care which one supplied it. The list
 * request is only a holder for optional filters and has no Members, which means it cannot serve as
 * a JSON body like the other records. Neither call takes a player hash.
 */
#pragma once
// Catalogue queries: games by name, title or provider, and one game by id.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

// Stateless apart from the service reference; results are not cached, so each call sends a
// request.
class GameService::GamesAPI {
public:
    // Only builds the query of GamesList; never sent as a body.
    struct GamesListRequest {
        // The three filters are independent; any combination may be set, and those left out are
        // not sent.
        std::optional<std::string> Name;
        std::optional<std::string> Title;
        std::optional<std::string> Provider;
    };

    // One catalogue entry. Numbers and flags have defaults instead of an absent state: an entry
    // starts as not enabled, not deleted and with unlock level 0.
    struct GameInfo {
        // Nested here because it is used only by BetLevels, and given its own Members so that list
        // entries can be mapped too.
        struct BetLevel {
            int32_t MinXP = 0;
            int32_t BetState = 0;
            int32_t Factor = 0;

            static constexpr auto Members() {
                return std::tuple{Json::Field("MinXP", &BetLevel::MinXP), Json::Field("BetState", &BetLevel::BetState),
                                  Json::Field("Factor", &BetLevel::Factor)};
            }
        };

        std::optional<std::string> Id;
        std::optional<std::string> Name;
        std::optional<std::string> Title;
        std::optional<std::string> Url;
        std::optional<std::string> Provider;
        std::optional<std::string> MerchandisingId;
        std::optional<std::string> ImageUrl;
        std::optional<std::string> OverlayImageUrl;
        std::optional<std::string> Description;
        std::optional<std::string> Subtext;
        int32_t UnlockLevel = 0;
        // May be absent as well as empty, so check for a value before searching it.
        std::optional<std::vector<std::string>> EarlyAccessTiers;
        int32_t MinimumTierRank = 0;
        // Independent of Deleted; the record does not stop both from being true, so a caller
        // filtering games has to look at each.
        bool Enabled = false;
        std::optional<std::vector<BetLevel>> BetLevels;
        // Kept as one string; any structure inside it is left to the reader.
        std::optional<std::string> Data;
        bool Deleted = false;

        static constexpr auto Members() {
            using G = GameInfo;
            // Two members have a server spelling that differs from their name here: Id and
            // MerchandisingId. Renaming a C++ member must leave the key text untouched.
            return std::tuple{Json::Field("Id", &G::Id, "ID"),
                              Json::Field("Name", &G::Name),
                              Json::Field("Title", &G::Title),
                              Json::Field("Url", &G::Url),
                              Json::Field("Provider", &G::Provider),
                              // The server spells it without the "h".
                              Json::Field("MerchandisingId", &G::MerchandisingId, "mercandisingId"),
                              Json::Field("ImageUrl", &G::ImageUrl),
                              Json::Field("OverlayImageUrl", &G::OverlayImageUrl),
                              Json::Field("Description", &G::Description),
                              Json::Field("Subtext", &G::Subtext),
                              Json::Field("UnlockLevel", &G::UnlockLevel),
                              Json::Field("EarlyAccessTiers", &G::EarlyAccessTiers),
                              Json::Field("MinimumTierRank", &G::MinimumTierRank),
                              Json::Field("Enabled", &G::Enabled),
                              Json::Field("BetLevels", &G::BetLevels),
                              Json::Field("Data", &G::Data),
                              Json::Field("Deleted", &G::Deleted)};
        }
    };

    explicit GamesAPI(GameService& service) : service(service) {}

    // GET "/games/gameslist" with the pairs name, title, provider that are not empty.
    WebRequestResultPtr GamesList(const GamesListRequest& request, SuccessCallback<std::vector<GameInfo>> onSuccess,
                                  FailCallback onFail);
    // GET "/games/game" with the query id.
    WebRequestResultPtr Game(const std::string& id, SuccessCallback<GameInfo> onSuccess, FailCallback onFail);

private:
    // Not owned; must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
