/*
 * Fetches and searches configuration groups, and answers lookups by name from the list of the last
 * successful full fetch. Only FetchConfigGroups fills that list; a GroupSearch result goes to its
 * caller and leaves the list as it was.
 */
#include "server/api/ConfigAPI.h"

namespace Ostrel::GameHub {

using API = GameService::ConfigAPI;

API::ConfigAPI(GameService& service) : service(service), state(std::make_shared<State>()) {}

WebRequestResultPtr API::FetchConfigGroups(FetchSuccess onSuccess, FetchFail onFail) {
    state->onSuccess = std::move(onSuccess);
    state->onFail = std::move(onFail);
    // The replies hold the state weakly, so a pending request does not keep it alive.
    std::weak_ptr<State> kept = state;
    auto succeeded = [kept](const WebRequestResultPtr&, const std::optional<std::vector<ConfigGroup>>& groups) {
        // This strong reference keeps the state alive to the end of the reply, even if the
        // callback destroys the family.
        auto current = kept.lock();
        if (!current) return;
        // A success without a list counts as an empty one and clears the earlier groups.
        current->configGroupList = groups.value_or(std::vector<ConfigGroup>{});
        // A copy: the callback may start the next fetch, which replaces the kept one.
        if (auto callback = current->onSuccess) callback();
    };
    // A failure leaves the kept list untouched, so lookups go on with the earlier groups.
    auto failed = [kept](const WebRequestResultPtr&, const std::string& message) {
        auto current = kept.lock();
        if (!current) return;
        if (auto callback = current->onFail) callback(message);
    };
    return service.SendRequestAsync<Empty, std::vector<ConfigGroup>>(Method::GET, "/config/group/all", std::nullopt,
                                                                     std::nullopt, std::move(succeeded),
                                                                     std::move(failed));
}

WebRequestResultPtr API::GroupSearch(const std::string& value, int32_t pageNo, int32_t resultsPerPage,
                                     SuccessCallback<GroupSearchResponse> onSuccess, FailCallback onFail) {
    // Numbers travel as text: page 2 with 20 results gives page "2" and per_page "20".
    QueryParameters query{{"value", value}, {"page", std::to_string(pageNo)}, {"per_page", std::to_string(resultsPerPage)}};
    return service.SendRequestAsync<Empty, GroupSearchResponse>(Method::GET, "/config/group/search", std::move(query),
                                                                std::nullopt, std::move(onSuccess), std::move(onFail));
}

std::optional<API::ConfigGroup> API::GetConfigGroupByName(const std::string& name) const {
    for (const auto& group : state->configGroupList)
        if (group.Name && *group.Name == name) return group;
    return std::nullopt;
}

} // namespace Ostrel::GameHub
