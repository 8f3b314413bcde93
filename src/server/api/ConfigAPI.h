#pragma once
// The server's configuration groups. The family keeps the list of the last successful fetch and
// the callbacks of the last fetch asked for.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ConfigAPI {
public:
    static constexpr const char* REWARDED_VIDEO_DETAILS = "mobile_RVA";
    static constexpr const char* REWARDED_VIDEO_MAX_ADS_SESSION = "MaxAdsPerSession";
    static constexpr const char* REWARDED_VIDEO_MAX_ADS_DAY = "MaxAdsPerDay";

    struct KeyValue {
        std::optional<std::string> Key;
        std::optional<std::string> Value;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Key", &KeyValue::Key), Json::Field("Value", &KeyValue::Value)};
        }
    };

    struct ConfigGroup {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
        std::optional<std::vector<KeyValue>> Data;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Id", &ConfigGroup::Id, "_id"), Json::Field("Name", &ConfigGroup::Name),
                              Json::Field("Data", &ConfigGroup::Data)};
        }
    };

    struct GroupSearchResponse {
        // Declared by the server's contract; no reply member holds it.
        struct Pagination {
            int32_t Page = 0;
            int32_t PerPage = 0;
            int32_t PageCount = 0;
            int32_t TotalCount = 0;
            static constexpr auto Members() {
                return std::tuple{Json::Field("Page", &Pagination::Page),
                                  Json::Field("PerPage", &Pagination::PerPage, "per_page"),
                                  Json::Field("PageCount", &Pagination::PageCount, "page_count"),
                                  Json::Field("TotalCount", &Pagination::TotalCount, "total_count")};
            }
        };

        std::optional<std::vector<ConfigGroup>> Groups;
        static constexpr auto Members() { return std::tuple{Json::Field("Groups", &GroupSearchResponse::Groups)}; }
    };

    using FetchSuccess = std::function<void()>;
    using FetchFail = std::function<void(const std::string&)>;

    explicit ConfigAPI(GameService& service);

    // GET "/config/group/all". Replaces the kept callbacks: overlapping fetches all report to the
    // callbacks of the latest one. On success the kept list is replaced before onSuccess runs.
    WebRequestResultPtr FetchConfigGroups(FetchSuccess onSuccess, FetchFail onFail);
    // GET "/config/group/search?value=...&page=...&per_page=...".
    WebRequestResultPtr GroupSearch(const std::string& value, int32_t pageNo, int32_t resultsPerPage,
                                    SuccessCallback<GroupSearchResponse> onSuccess, FailCallback onFail);
    // The first kept group whose name is exactly this one (case matters); none before any fetch.
    std::optional<ConfigGroup> GetConfigGroupByName(const std::string& name) const;

private:
    // Shared with the replies in flight, which drop their answer once the family is gone.
    struct State {
        std::vector<ConfigGroup> configGroupList;
        FetchSuccess onSuccess;
        FetchFail onFail;
    };

    GameService& service;
    std::shared_ptr<State> state;
};

} // namespace Ostrel::GameHub
