#pragma once
// The typed HTTP client of the game-hub server. One instance, owned by the application object;
// every area reaches the server through one of its API families.
//
// Threads: calls are made on the main thread and return at once. The exchange runs as a routine
// on the framework root, the reply is decoded on a pool worker, and exactly one callback (when
// given) runs later on the main thread. Nothing is retried, timed out or cancelled here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/json/JsonError.h"
#include "framework/json/JsonText.h"
#include "platform/engine/Routine.h"
#include "server/core/Redaction.h"
#include "server/core/SharedRecords.h"
#include "server/core/WebRequestResult.h"

namespace Ostrel::GameHub {

// Query pairs in the order they are written.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

template <class U>
using SuccessCallback = std::function<void(const WebRequestResultPtr&, const std::optional<U>&)>;
using FailCallback = std::function<void(const WebRequestResultPtr&, const std::string&)>;

class GameService {
public:
    enum class Method { GET = 0, POST = 1 };

    using Empty = GameHub::Empty;
    using HashRequest = GameHub::HashRequest;
    using UserHashRequest = GameHub::UserHashRequest;
    using StatusResponse = GameHub::StatusResponse;
    using ErrorObject = GameHub::ErrorObject;
    using WebRequestResult = GameHub::WebRequestResult;

    // What the request routine hands to the worker that handles the reply.
    template <class U>
    struct ResponseInfo {
        WebRequestResultPtr Result;
        std::optional<std::string> ErrorMessage;
        int32_t ResponseCode = 0;
        std::string ResponseText;
        SuccessCallback<U> OnSuccess;
        FailCallback OnFail;
    };

    class UserAPI;
    class ConfigAPI;
    class GameLayoutsAPI;
    class GamesAPI;
    class ThornaxAPI;
    class KeyValueStoreAPI;
    class SpinWheelAPI;
    class DailyBonusAPI;
    class SecondaryBonusAPI;
    class StoreAPI;
    class RewardAdAPI;
    class GamesInfoAPI;
    class LevelInfoAPI;
    class CampaignAPI;
    class GDPRAPI;
    class NewsAPI;
    class PiggyBankAPI;
    class DailyChallengeAPI;
    class LoyaltyAPI;
    class EveriToken;
    class PlayNGoToken;
    class LeaderboardAPI;
    class EventGameListAPI;
    class ThemesAPI;
    class NavigationAPI;
    class IconDataAPI;

    GameService();
    ~GameService();
    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    std::unique_ptr<UserAPI> User;
    std::unique_ptr<ConfigAPI> Config;
    std::unique_ptr<GameLayoutsAPI> GameLayouts;
    std::unique_ptr<GamesAPI> Games;
    std::unique_ptr<ThornaxAPI> Thornax;
    std::unique_ptr<KeyValueStoreAPI> KeyValueStore;
    std::unique_ptr<SpinWheelAPI> SpinWheel;
    std::unique_ptr<DailyBonusAPI> DailyBonus;
    std::unique_ptr<SecondaryBonusAPI> SecondaryBonus;
    std::unique_ptr<StoreAPI> Store;
    std::unique_ptr<RewardAdAPI> RewardAds;
    std::unique_ptr<GamesInfoAPI> GamesInfo;
    std::unique_ptr<LevelInfoAPI> LevelInfo;
    std::unique_ptr<CampaignAPI> Campaign;
    std::unique_ptr<GDPRAPI> GDPR;
    std::unique_ptr<NewsAPI> News;
    std::unique_ptr<PiggyBankAPI> PiggyBank;
    std::unique_ptr<DailyChallengeAPI> DailyChallenge;
    std::unique_ptr<LoyaltyAPI> Loyalty;
    std::unique_ptr<EveriToken> everiToken;
    std::unique_ptr<PlayNGoToken> playNGoToken;
    std::unique_ptr<LeaderboardAPI> Leaderboard;
    std::unique_ptr<EventGameListAPI> EventGameList;
    std::unique_ptr<ThemesAPI> themes;
    std::unique_ptr<NavigationAPI> Navigation;
    std::unique_ptr<IconDataAPI> IconData;

    // Sends to the configured game-hub server. Raises ArgumentException
    // "Game Hub Server not configured in OstrelConfig." when that address is empty.
    template <class T, class U>
    WebRequestResultPtr SendRequestAsync(Method method, const std::string& endpoint,
                                         const std::optional<QueryParameters>& parameters,
                                         const std::optional<T>& requestObject, SuccessCallback<U> onSuccess,
                                         FailCallback onFail) {
        return SendExternalRequestAsync<T, U>(ConfiguredServer(), method, endpoint, parameters, requestObject,
                                              std::move(onSuccess), std::move(onFail));
    }

    template <class T, class U>
    WebRequestResultPtr SendExternalRequestAsync(const std::string& server, Method method, const std::string& endpoint,
                                                 const std::optional<QueryParameters>& parameters,
                                                 const std::optional<T>& requestObject, SuccessCallback<U> onSuccess,
                                                 FailCallback onFail) {
        auto result = std::make_shared<WebRequestResult>();
        std::optional<std::string> body;
        if (requestObject) body = Json::Write(*requestObject);
        ReplyHandler handler = [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](RawReply reply) {
            HandleResponse<U>(ResponseInfo<U>{std::move(reply.result), std::move(reply.errorMessage), reply.status,
                                              std::move(reply.body), onSuccess, onFail});
        };
        StartRequest(result, method, BuildAddress(server, endpoint, parameters), std::move(body), std::move(handler));
        return result;
    }

    // The reply handling, on a pool worker: signals the handle, then hands one callback over.
    template <class U>
    static void HandleResponse(ResponseInfo<U> state);

    // Server address + endpoint, with the escaped parameters as its query when there are any.
    static std::string BuildAddress(const std::string& server, const std::string& endpoint,
                                    const std::optional<QueryParameters>& parameters);

    static std::string FailureText(const std::string& message, const std::string& inner);

private:
    struct RawReply {
        WebRequestResultPtr result;
        std::optional<std::string> errorMessage;
        int32_t status = 0;
        std::string body;
    };
    using ReplyHandler = std::function<void(RawReply)>;

    static std::string ConfiguredServer();
    void StartRequest(WebRequestResultPtr result, Method method, std::string url, std::optional<std::string> body,
                      ReplyHandler handler);
    static Platform::Routine HandleRequest(WebRequestResultPtr result, Method method, std::string url,
                                           std::optional<std::string> body, ReplyHandler handler);
    static void ToMainThread(std::function<void()> action);
};

template <class U>
void GameService::HandleResponse(ResponseInfo<U> state) {
    auto fail = [&state](std::string text) {
        state.Result->Signal();
        if (state.OnFail)
            ToMainThread([onFail = state.OnFail, result = state.Result, text = RedactSecrets(text)] { onFail(result, text); });
    };
    if (state.ErrorMessage && !state.ErrorMessage->empty()) {
        fail(*state.ErrorMessage);
        return;
    }
    try {
        if ((state.ResponseCode | 4) == 204) {
            std::optional<U> record;
            try {
                record = Json::ReadOptional<U>(state.ResponseText);
            } catch (const Json::JsonError& e) {
                fail(e.what());
                return;
            }
            state.Result->Signal();
            if (state.OnSuccess)
                ToMainThread([onSuccess = state.OnSuccess, result = state.Result, record = std::move(record)] {
                    onSuccess(result, record);
                });
            return;
        }
        auto error = Json::ReadOptional<ErrorObject>(state.ResponseText);
        fail(error ? error->Msg : "The server answered with status " + std::to_string(state.ResponseCode) + " and no body.");
    } catch (const std::exception& e) {
        fail(FailureText(e.what(), ""));
    }
}

} // namespace Ostrel::GameHub
