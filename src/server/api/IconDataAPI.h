/*
 * Describes the icon manifest as a tree and declares the call that fetches it. The reply holds
 * version entries, a version holds games and a game holds its icons. To find a file, walk down all
 * three levels; each list is optional, so it needs a check before the next step.
 */
#pragma once
// The machine-icon manifest: which icon files exist for which games, by download version.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::IconDataAPI {
public:
    // A leaf of the tree: one icon file and its type.
    struct IconDetail {
        std::optional<std::string> iconType;
        std::optional<std::string> file;

        static constexpr auto Members() {
            return std::tuple{Json::Field("iconType", &IconDetail::iconType), Json::Field("file", &IconDetail::file)};
        }
    };

    // The same game may occur under more than one version, as nothing in these records prevents
    // it.
    struct GameDetail {
        std::optional<std::string> gameName;
        std::optional<std::string> id;
        std::optional<std::vector<IconDetail>> icons;

        static constexpr auto Members() {
            return std::tuple{Json::Field("gameName", &GameDetail::gameName), Json::Field("id", &GameDetail::id),
                              Json::Field("icons", &GameDetail::icons)};
        }
    };

    struct VersionDetail {
        std::optional<std::string> version;
        // A list, though its name is singular; the name has to match the JSON key.
        std::optional<std::vector<GameDetail>> game;

        static constexpr auto Members() {
            return std::tuple{Json::Field("version", &VersionDetail::version), Json::Field("game", &VersionDetail::game)};
        }
    };

    struct IconDataResponse {
        std::optional<std::string> id;
        std::optional<std::string> name;
        // Belongs to the manifest as a whole and is separate from the version text of each entry
        // below.
        std::optional<std::string> downloadVersion;
        std::optional<std::vector<VersionDetail>> iconVersionDetails;

        static constexpr auto Members() {
            using R = IconDataResponse;
            // Only id needs a different server key, "_id"; GameDetail's id keeps its plain name.
            return std::tuple{Json::Field("id", &R::id, "_id"), Json::Field("name", &R::name),
                              Json::Field("downloadVersion", &R::downloadVersion),
                              Json::Field("iconVersionDetails", &R::iconVersionDetails)};
        }
    };

    explicit IconDataAPI(GameService& service) : service(service) {}

    // GET "/getIconData".
    WebRequestResultPtr GetIconData(SuccessCallback<IconDataResponse> onSuccess, FailCallback onFail);

private:
    // Not owned; it must stay valid while this object is used.
    GameService& service;
};

} // namespace Ostrel::GameHub
