// The launch roads of the web game host: per provider, the address and the token request.
#include "games/WebviewHelper.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "audio/AudioManager.h"
#include "framework/core/AppInfo.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "framework/text/InvariantParse.h"
#include "framework/web/PageAddress.h"
#include "games/GameAddress.h"
#include "games/LoadGameRequestEvent.h"
#include "games/MachineSession.h"
#include "lobby/catalogue/GameDataManager.h"
#include "platform/device/DeviceInfo.h"
#include "platform/json/OutsideJson.h"
#include "platform/sdk/SystemBrowser.h"
#include "server/api/EveriToken.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/PlayNGoToken.h"
#include "server/api/ThornaxAPI.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Events::EventDispatcher;
using Ostrel::Events::IEvent;
using Ostrel::GameHub::GameService;
using Ostrel::GameHub::WebRequestResultPtr;
using Ostrel::Logging::OstrelLogger;

namespace {

// Gathers what the address builders need to know about player, device and game. Without an app the
// hash and user id keep their defaults, and without a signed-in user id only the latter does, so a
// launch still goes on with an incomplete identity.
GameAddress::LaunchIdentity Identity(const WebviewHelper& host, const WebviewHelper::Games& game) {
    GameAddress::LaunchIdentity id;
    if (auto* app = App::Instance()) {
        id.authHashExt = app->AuthHashExt();
        if (app->UserInfo() && app->UserInfo()->ID) id.userId = *app->UserInfo()->ID;
    }
    id.machineName = game.Name.value_or("");
    id.assetQuality = host.DetermineAssetQuality();
    return id;
}

// Null when there is no app; callers must check the result before they use it.
GameService* Service() {
    auto* app = App::Instance();
    return app ? app->GameService() : nullptr;
}

// True for a provider that has no branch of its own in LaunchGameFromGameInfo. The list must stay
// in step with that chain: a provider given its own branch there but left out here would also be
// treated as a default one when the machine is recorded.
bool IsDefaultRoad(const std::string& provider) {
    for (const char* road : {"spin", "deeplinks", "Leap", "PlayNGo", "QDV", "IWG", "Everi"})
        if (provider == road) return false;
    return true;
}

void RecordMachine(const WebviewHelper::Games& gameInfo) {
    if (auto* session = MachineSession::Instance()) session->SetActiveMachineData(gameInfo);
}

} // namespace

// Reads the launch fields out of the descriptor's JSON text. Absent text, text that does not parse
// and JSON that is not an object all give two empty strings, so callers need no error path.
WebviewHelper::InceptionData WebviewHelper::ParseInceptionData(const std::optional<std::string>& data) {
    InceptionData launch;
    if (!data) return launch;
    auto doc = Platform::Json::TryParse(*data);
    if (!doc || !doc->is_object()) return launch;
    for (const auto& [key, value] : doc->items()) {
        // A value that is not a string, such as a numeric id, is skipped, because get<std::string>
        // on it would throw.
        if (!value.is_string()) continue;
        // Keys match in any letter case, so "externalid" also fills ExternalId. If two keys differ
        // only in case, the later one in the walk wins.
        if (Ostrel::Text::CaseInsensitive::Equals(key, "ExternalId")) launch.ExternalId = value.get<std::string>();
        else if (Ostrel::Text::CaseInsensitive::Equals(key, "GameType")) launch.GameType = value.get<std::string>();
    }
    return launch;
}

void WebviewHelper::OnLoadGameRequest(const IEvent& event) {
    if (auto* request = dynamic_cast<const LoadGameRequestEvent*>(&event))
        LaunchGameFromGameInfo(request->gameInfo, request->currentLobby);
}

// Every launch comes through here. The provider picks the road: some build the address and load at
// once, others first ask the game service for a token and load in its answer, and deeplinks goes
// to the system browser. Token answers may come long after this method has returned, so their
// callbacks hold copies of what they need and check that the launch is still the current one.
void WebviewHelper::LaunchGameFromGameInfo(const Games& gameInfo, const std::string& currentLobby) {
    const InceptionData launch = ParseInceptionData(gameInfo.Data);
    const std::string name = gameInfo.Name.value_or("");
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) {
        analytics->DispatchUIActionEvent("game_select", currentLobby, name);
        analytics->DispatchLoadStartEvent(name);
    }
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_SLOT_SELECT);

    // A new launch: whatever an older one still waits for is dropped when it comes.
    const uint64_t generation = ++generation_;
    // Reopens the launch. IsCurrentLaunch needs both this flag and the generation, so with the
    // flag still set from an earlier launch every token answer would be dropped.
    launchEnded_ = false;
    const std::string provider = gameInfo.Provider.value_or("");
    const std::string url = gameInfo.Url.value_or("");
    UriQueryBuilder uri = GameAddress::QueryOf(url);
    const auto id = Identity(*this, gameInfo);
    auto* app = App::Instance();
    const std::string hashExt = app ? app->AuthHashExt() : std::string();
    auto* service = Service();
    // Shared by the token roads. The lifetime must be tested before IsCurrentLaunch, since that
    // reads members of a host that may already be destroyed. A refusal meant for generation 4 that
    // arrives while generation 5 is loading is ignored, so it cannot fail the newer game.
    auto tokenFailed = [this, life = std::weak_ptr<int>(lifetime_), generation](const WebRequestResultPtr&, const std::string& message) {
        if (life.expired() || !IsCurrentLaunch(generation)) return;
        LaunchFailed("the launch token was refused: " + Ostrel::Web::PageAddress::LogForm(message));
    };
    // Runs the request at once, so the lambdas handed to it may capture this method's locals by
    // reference. The answer callbacks inside them outlive the call and must capture by value.
    auto requestToken = [&](auto&& send) {
        if (!service) {
            LaunchFailed("no game service for the launch token");
            return;
        }
        send();
    };

    // Here and in the other roads pendingUrl_ must be set before LoadGameWithJavascriptExecution,
    // which takes both the page's origin and the final address from it.
    if (provider == "spin") {
        GameAddress::ConstructSpinGamesUri(uri, id);
        pendingUrl_ = url;
        LoadGameWithJavascriptExecution(uri, gameInfo);
    } else if (provider == "deeplinks") {
        // No page comes of this road, so no machine is recorded for it.
        launchEnded_ = true;
        // The order matters: OpenURL is reached only when the address has passed IsOpenable.
        // Either failure ends in the error dialog. The launch is already marked as ended, so the
        // dialog is opened directly.
        if (!Ostrel::Web::PageAddress::IsOpenable(url) || !Platform::Sdk::SystemBrowser::OpenURL(url)) {
            OstrelLogger::Warning("WebviewHelper - a game address that is not https was not opened: " +
                                  Ostrel::Web::PageAddress::ForLog(url));
            ShowLaunchError();
        }
        return;
    } else if (provider == "Leap") {
        GameAddress::ConstructLeapUri(uri, id);
        pendingUrl_ = url;
        LoadGameWithJavascriptExecution(uri, gameInfo);
    } else if (provider == "PlayNGo") {
        requestToken([&] {
            service->playNGoToken->PlayNGoGetToken(
                hashExt, gameInfo.machineID.value_or(""),
                [this, life = std::weak_ptr<int>(lifetime_), generation, gameInfo, url, id](const WebRequestResultPtr&,
                                                      const std::optional<GameService::PlayNGoToken::PlayNGoTokenResponse>& reply) {
                    if (life.expired() || !IsCurrentLaunch(generation)) return;
                    // An answer can succeed and still carry no token. It counts as a failed
                    // launch, because the address cannot be built without one.
                    if (!reply || !reply->token || reply->token->empty()) {
                        LaunchFailed("the launch token answer held no token");
                        return;
                    }
                    // Set before the load because GetEventHandlingJS copies this host into the
                    // bridge script's options. The address builder gets the same value.
                    playNGoHost = GameAddress::SchemeAndHost(url);
                    UriQueryBuilder address = GameAddress::QueryOf(url);
                    GameAddress::ConstructPlayNGoUri(address, id, *reply->token, GetPlayngoContext(), playNGoHost);
                    pendingUrl_ = url;
                    LoadGameWithJavascriptExecution(address, gameInfo);
                },
                tokenFailed);
        });
    } else if (provider == "QDV" || provider == "IWG") {
        const bool iwg = provider == "IWG";
        // IWG needs nothing from the answer to build its address, so its query is completed here
        // and travels into the callback as a copy. QDV needs the token and builds its query when
        // the answer comes.
        if (iwg) GameAddress::ConstructIWGUri(uri, id);
        GameService::ThornaxAPI::TokenRequest request;
        request.Hash = hashExt;
        request.GameId = launch.ExternalId;
        requestToken([&] {
            service->Thornax->GetToken(
                request,
                [this, life = std::weak_ptr<int>(lifetime_), generation, gameInfo, url, id, iwg, uri, externalId = launch.ExternalId](
                    const WebRequestResultPtr&, const std::optional<GameService::ThornaxAPI::TokenResponse>& reply) {
                    if (life.expired() || !IsCurrentLaunch(generation)) return;
                    // The captured query is const inside the callback, so the work is done on a
                    // copy. IWG uses that copy as it is and does not read the reply; for QDV it is
                    // replaced below.
                    UriQueryBuilder address = uri;
                    if (!iwg) {
                        if (!reply || !reply->Token || reply->Token->empty()) {
                            LaunchFailed("the launch token answer held no token");
                            return;
                        }
                        // Starts again from the descriptor's own query, to which the token and the
                        // external id are then added.
                        address = GameAddress::QueryOf(url);
                        GameAddress::ConstructQDVUri(address, id, *reply->Token, externalId,
                                                     Ostrel::Core::AppInfo::IsAmazonPlatform());
                    }
                    pendingUrl_ = url;
                    LoadGameWithJavascriptExecution(address, gameInfo);
                },
                tokenFailed);
        });
    } else if (provider == "Everi") {
        requestToken([&] {
            // This request names the game by its name, where the PlayNGo one uses the machine id.
            service->everiToken->EveriGetToken(
                hashExt, name,
                [this, life = std::weak_ptr<int>(lifetime_), generation, gameInfo, url](const WebRequestResultPtr&,
                                                  const std::optional<GameService::EveriToken::EveriGetTokenResponse>& reply) {
                    if (life.expired() || !IsCurrentLaunch(generation)) return;
                    if (!reply || !reply->token || reply->token->empty()) {
                        LaunchFailed("the launch token answer held no token");
                        return;
                    }
                    UriQueryBuilder address = GameAddress::QueryOf(url);
                    GameAddress::ConstructEveriGamesUri(address, *reply->token);
                    pendingUrl_ = url;
                    LoadGameWithJavascriptExecution(address, gameInfo);
                },
                tokenFailed);
        });
    } else {
        // The bridge script is built from this member, so a host left by an earlier PlayNGo launch
        // must not reach this game's script.
        playNGoHost.clear();
        GameAddress::ConstructDefaultUri(uri, id);
        pendingUrl_ = url;
        // The origin has to be in place before GetEventHandlingJS, which writes it into the script
        // as the game's origin. This road does the steps of LoadGameWithJavascriptExecution
        // itself, without storing the player's current game.
        pageOrigin_ = GameAddress::Origin(url);
        const std::string js = GetEventHandlingJS(gameInfo.BetLevels.value_or(std::vector<BetLevels>{}),
                                                  gameInfo.Betlines.value_or(""), false, provider);
        LoadGame(GameAddress::WithQuery(url, uri), js, provider);
    }
    // The token roads record the machine at once, before any answer; a launch that has already
    // failed records nothing.
    const bool tokenRoad = provider == "PlayNGo" || provider == "QDV" || provider == "IWG" || provider == "Everi";
    // A default launch is recorded only if LoadGame left a view. The spin and Leap roads fail both
    // halves of the test, since LoadGameWithJavascriptExecution has already recorded their
    // machine.
    if ((tokenRoad && !launchEnded_) || (!tokenRoad && _webView && IsDefaultRoad(provider))) RecordMachine(gameInfo);
}

// Last step of the roads that have their own address builder. The uri holds the finished query and
// pendingUrl_ the address it belongs to. The origin is set first because the bridge script built
// on the next line contains it.
void WebviewHelper::LoadGameWithJavascriptExecution(const UriQueryBuilder& uri, const Games& gameInfo) {
    pageOrigin_ = GameAddress::Origin(pendingUrl_);
    const std::string js = GetEventHandlingJS(gameInfo.BetLevels.value_or(std::vector<BetLevels>{}),
                                              gameInfo.Betlines.value_or(""), false, gameInfo.Provider.value_or(""));
    LoadGame(GameAddress::WithQuery(pendingUrl_, uri), js, gameInfo.Provider.value_or(""));
    // LoadGame may end without a view, and then there is no running machine to record.
    if (_webView) RecordMachine(gameInfo);
    SetUserCurrentGame(gameInfo.Name.value_or(""));
}

// Returns true only when a launch was started for the name, which is not yet a promise that its
// page will load. With no catalogue, or an empty one, the name is queued for OnGDMGamesUpdated and
// no error is shown. A name missing from a filled catalogue opens the error dialog.
bool WebviewHelper::LaunchGameFromName(const std::string& gameName) {
    auto* catalogue = GameDataManager::Instance();
    if (!catalogue || catalogue->GetGames().empty()) {
        gameQueue.push_back(gameName);
        return false;
    }
    for (const auto& game : catalogue->GetGames()) {
        // The match is exact, including letter case, and the first game with the name wins.
        if (game.Name && *game.Name == gameName) {
            LaunchGameFromGameInfo(game, "launched_by_name");
            return true;
        }
    }
    ShowLaunchError();
    return false;
}

// Tries one queued name for each catalogue update. A started launch drops the remaining names, so
// that they do not replace the game just opened.
void WebviewHelper::OnGDMGamesUpdated(const IEvent&) {
    if (gameQueue.empty()) return;
    std::string name = gameQueue.front();
    // The name must leave the queue before the attempt, because LaunchGameFromName puts it back at
    // the end if the catalogue is still empty: a queue of A, B then becomes B, A.
    gameQueue.pop_front();
    if (LaunchGameFromName(name)) gameQueue.clear();
}

// Stores the game's name under the player's private settings. Both callbacks are null, so a failed
// write goes unnoticed here and does not disturb the launch.
void WebviewHelper::SetUserCurrentGame(const std::string& name) {
    auto* app = App::Instance();
    auto* service = Service();
    if (!app || !service) return;
    GameService::KeyValueStoreAPI::UserData data;
    data.Key = "settings.currentGame";
    data.Value = name;
    data.Public = false;
    data.Hash = app->AuthHash();
    service->KeyValueStore->SetUserData(data, nullptr, nullptr);
}

std::string WebviewHelper::DetermineAssetQuality() const {
    // These defaults stand when the config is absent or not marked valid: 2 GB as the memory
    // limit, and low quality on Amazon.
    int32_t minMemory = 2;
    std::string amazonQuality = "low";
    auto* app = App::Instance();
    if (auto* config = app ? app->CasinoConfig() : nullptr; config && config->contentAssetQuality &&
                                                             config->contentAssetQuality->configIsValid) {
        minMemory = config->contentAssetQuality->androidMinMemory;
        amazonQuality = config->contentAssetQuality->amazonQuality;
    }
    return AssetQualityFor(Ostrel::Core::AppInfo::IsAmazonPlatform(), Platform::DeviceInfo::Current().totalMemoryMb,
                           minMemory, amazonQuality);
}

std::string WebviewHelper::AssetQualityFor(bool amazon, int systemMemoryMb, int32_t minMemoryGb,
                                           const std::string& amazonQuality) {
    // On Amazon devices the configured word alone decides and memory is not looked at. Any text
    // containing "high" in any case, such as "HighRes", gives "tablet".
    if (amazon) {
        std::string lower = amazonQuality;
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find("high") != std::string::npos ? HIGH_QUALITY : LOW_QUALITY;
    }
    // Counts 1000 MB to the GB. With a limit of 2, a device with 1900 MB gives 1.9 and gets
    // "mobile", while 2048 MB gives 2.048 and gets "tablet". A device exactly at the limit gets
    // the higher quality.
    return systemMemoryMb * 0.001 < minMemoryGb ? LOW_QUALITY : HIGH_QUALITY;
}

// Empty when the config has no context group. With no user the level counts as 0, so the first
// entry of zero or more is chosen.
std::string WebviewHelper::GetPlayngoContext() const {
    auto* app = App::Instance();
    auto* config = app ? app->CasinoConfig() : nullptr;
    if (!config || !config->playNGoContext) return {};
    const auto& group = *config->playNGoContext;
    return PlayngoContextFor(group.levels, group.values, group.defaultContext,
                             app->UserInfo() ? app->UserInfo()->XpLevel : 0);
}

std::string WebviewHelper::PlayngoContextFor(const std::vector<std::string>& levels, const std::vector<std::string>& values,
                                             const std::string& defaultContext, int32_t level) {
    // Levels must be listed in ascending order, since the first one that reaches the player's
    // level wins. With levels 10, 20 and values a, b, a player at level 15 passes 10 and gets b,
    // and one at level 25 gets the default.
    for (size_t i = 0; i < levels.size(); ++i) {
        auto value = Ostrel::Text::InvariantParse::Integer<int32_t>(levels[i]);
        if (!value) break;
        // The two lists may differ in length; a level without a value of its own falls back to the
        // default.
        if (*value >= level) return i < values.size() ? values[i] : defaultContext;
    }
    return defaultContext;
}

} // namespace Morrowgate::KestroCasino
