/*
 * Builds the request address, runs the HTTP exchange as a coroutine and passes the raw reply to a
 * typed handler supplied by the header's templates. StartRequest launches HandleRequest, which
 * sends, waits for the client's callback and then posts the handler to the thread pool. The
 * handler ends in ToMainThread, which delivers the caller's callback. The routine and the client
 * share one Exchange, published through its atomic flag. The API families are created with the
 * service and hold no part in this path beyond calling it.
 */
#include "server/core/GameService.h"

#include "framework/core/OstrelManager.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/web/UrlEncoding.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "server/api/Families.h"

namespace Ostrel::GameHub {

// Each family receives a reference to a service that is still being built. Members are initialised
// in the header's declaration order, so a family's constructor must not use its siblings: those
// declared after it do not exist yet.
GameService::GameService()
    : User(std::make_unique<UserAPI>(*this)),
      Config(std::make_unique<ConfigAPI>(*this)),
      GameLayouts(std::make_unique<GameLayoutsAPI>(*this)),
      Games(std::make_unique<GamesAPI>(*this)),
      Thornax(std::make_unique<ThornaxAPI>(*this)),
      KeyValueStore(std::make_unique<KeyValueStoreAPI>(*this)),
      SpinWheel(std::make_unique<SpinWheelAPI>(*this)),
      DailyBonus(std::make_unique<DailyBonusAPI>(*this)),
      SecondaryBonus(std::make_unique<SecondaryBonusAPI>(*this)),
      Store(std::make_unique<StoreAPI>(*this)),
      RewardAds(std::make_unique<RewardAdAPI>(*this)),
      GamesInfo(std::make_unique<GamesInfoAPI>(*this)),
      LevelInfo(std::make_unique<LevelInfoAPI>(*this)),
      Campaign(std::make_unique<CampaignAPI>(*this)),
      GDPR(std::make_unique<GDPRAPI>(*this)),
      News(std::make_unique<NewsAPI>(*this)),
      PiggyBank(std::make_unique<PiggyBankAPI>(*this)),
      DailyChallenge(std::make_unique<DailyChallengeAPI>(*this)),
      Loyalty(std::make_unique<LoyaltyAPI>(*this)),
      everiToken(std::make_unique<EveriToken>(*this)),
      playNGoToken(std::make_unique<PlayNGoToken>(*this)),
      Leaderboard(std::make_unique<LeaderboardAPI>(*this)),
      EventGameList(std::make_unique<EventGameListAPI>(*this)),
      themes(std::make_unique<ThemesAPI>(*this)),
      Navigation(std::make_unique<NavigationAPI>(*this)),
      IconData(std::make_unique<IconDataAPI>(*this)) {}

// Defaulted here because unique_ptr needs the complete family types to delete them, and the header
// only forward-declares them.
GameService::~GameService() = default;

std::string GameService::ConfiguredServer() {
    auto* root = Core::OstrelManager::Instance();
    // A missing root counts as an empty address, so both cases raise the same exception, in the
    // caller's own stack and before a result handle exists.
    std::string server = root ? root->Config().GameHubServer : std::string{};
    if (server.empty()) throw Exceptions::ArgumentException("Game Hub Server not configured in OstrelConfig.");
    return server;
}

std::string GameService::BuildAddress(const std::string& server, const std::string& endpoint,
                                      const std::optional<QueryParameters>& parameters) {
    // With server "s", endpoint "/a?x=1#f" and the single pair k=v, the result is "s/a?k=v#f": the
    // old query goes and the fragment stays last. Without pairs the endpoint keeps its own query.
    std::string address = server + endpoint;
    if (!parameters || parameters->empty()) return address;
    std::string query;
    for (const auto& [key, value] : *parameters) {
        if (!query.empty()) query += '&';
        query += Web::UrlEncoding::EscapeQueryComponent(key);
        query += '=';
        query += Web::UrlEncoding::EscapeQueryComponent(value);
    }
    // The parameters replace whatever query the endpoint carried.
    auto fragment = address.find('#');
    std::string tail = fragment == std::string::npos ? std::string{} : address.substr(fragment);
    // If neither mark is found, both positions are npos and substr keeps the whole address.
    address = address.substr(0, std::min(address.find('?'), fragment));
    return address + "?" + query + tail;
}

std::string GameService::FailureText(const std::string& message, const std::string& inner) {
    // The stack trace section is left blank; only the message and the inner text vary.
    return message + "\nStackTrace:\n" + "\nInnerException:\n" + inner;
}

void GameService::ToMainThread(std::function<void()> action) {
    // HandleResponse signals the result handle before it comes here, so waiting threads are
    // released even when the callback is dropped.
    if (!Core::OstrelManager::PostToMainThread(std::move(action), true))
        Platform::Log::Error("A game-hub reply arrived with no framework root to run its callback; it is dropped.");
}

void GameService::StartRequest(WebRequestResultPtr result, Method method, std::string url,
                               std::optional<std::string> body, ReplyHandler handler) {
    // The framework root is preferred as the routine's host, and the engine takes over when there
    // is no root.
    auto routine = HandleRequest(std::move(result), method, std::move(url), std::move(body), std::move(handler));
    if (auto* root = Core::OstrelManager::Instance())
        root->StartRoutine(std::move(routine));
    else if (auto* engine = Platform::Engine::Current())
        engine->RunRoutine(std::move(routine));
}

namespace {

// Filled by the HTTP client's worker, read by the request routine once `done` is set.
struct Exchange {
    std::atomic<bool> done{false};
    Platform::Net::HttpResponse response;
};

} // namespace

// Parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's locals would dangle after the first suspension.
Platform::Routine GameService::HandleRequest(WebRequestResultPtr result, Method method, std::string url,
                                             std::optional<std::string> body, ReplyHandler handler) {
    Platform::Net::HttpRequest request;
    request.verb = method == Method::GET ? Platform::Net::HttpVerb::Get : Platform::Net::HttpVerb::Post;
    request.url = std::move(url);
    // An engaged but empty body still sets the content type; only nullopt leaves the header out.
    if (body) {
        request.headers.emplace_back("Content-Type", "application/json; charset=UTF-8");
        request.body = std::move(*body);
    }

    // Shared ownership keeps the response alive for whichever of the client's callback and this
    // routine finishes last.
    auto exchange = std::make_shared<Exchange>();
    if (auto client = Platform::Net::SharedHttpClient()) {
        client->Send(std::move(request), [exchange](Platform::Net::HttpResponse response) {
            exchange->response = std::move(response);
            // The response must be stored before the flag: this release pairs with the acquire
            // load below, so a routine that sees true also sees the whole response.
            exchange->done.store(true, std::memory_order_release);
        });
    } else {
        // Without a client the exchange is completed on the spot as a failure, so the caller is
        // still answered through the normal reply path.
        exchange->response.kind = Platform::Net::HttpResultKind::ConnectionError;
        exchange->response.errorMessage = "No HTTP client is installed.";
        exchange->done.store(true, std::memory_order_release);
    }
    auto exchangeEnded = [exchange] { return exchange->done.load(std::memory_order_acquire); };
    co_await Platform::Wait::Until(exchangeEnded);

    // Only the body is moved out of the response; its kind and error message are still read below.
    RawReply reply{std::move(result), std::nullopt, exchange->response.statusCode, std::move(exchange->response.body)};
    // HandleResponse takes an empty error text as no error, so a failure without a message borrows
    // the name of its kind.
    if (exchange->response.kind != Platform::Net::HttpResultKind::Success)
        reply.errorMessage = exchange->response.errorMessage.empty()
                                 ? std::string(Platform::Net::ResultKindName(exchange->response.kind))
                                 : exchange->response.errorMessage;
    auto pool = Platform::Net::SharedThreadPool();
    auto task = [handler = std::move(handler), reply = std::move(reply)]() mutable { handler(std::move(reply)); };
    // The task is passed as an lvalue, so it can still be run here, on the current thread, when
    // the pool refuses it.
    if (!pool->Post(task)) task();
}

} // namespace Ostrel::GameHub
