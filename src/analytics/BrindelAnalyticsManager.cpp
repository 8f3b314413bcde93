/*
 * Routes the game's analytics reports to three providers: attribution, marketing and publisher.
 * DispatchEvent chooses providers by event name and attaches player data, built anew for each send
 * from the current profile. Attribution events take a separate path, where a profile and a
 * deployment token are both required or nothing is sent. The facade is created on first use and
 * listens for cache-clear and level-up events until it is destroyed. What it shares between calls
 * is the configuration and the underlying analytics manager.
 */
#include "analytics/BrindelAnalyticsManager.h"

#include "analytics/AttributionTokens.h"

#include "analytics/PlayerDataSource.h"
#include "analytics/AnalyticsValues.h"
#include "analytics/MachineInfo.h"
#include "events/app/CacheClearAssetBundlesEvent.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/CacheClearWebviewEvent.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/text/CompositeFormat.h"
#include "framework/text/InvariantParse.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/LocalSettings.h"
#include "analytics/LoyaltyInfo.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

using Ostrel::Analytics::ProviderFilter;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using E = BrindelAnalyticsEvent;
using FloatStyle = Ostrel::Text::InvariantParse::FloatStyle;

// Never destroyed at exit: the facade lives as long as the process, and its destructor would
// unregister from an event table that static destruction may already have torn down.
std::unique_ptr<BrindelAnalyticsManager>& Slot() {
    // The pointer's holder is leaked on purpose; ResetInstance still destroys the facade inside it
    // and leaves the slot ready for a new one.
    static auto* instance = new std::unique_ptr<BrindelAnalyticsManager>();
    return *instance;
}

std::chrono::system_clock::time_point UtcNow() {
    const Platform::Engine* engine = Platform::Engine::Current();
    // The engine's clock wins when an engine exists, so timestamps follow it; the system clock
    // covers the time without one.
    return engine ? engine->UtcNow() : std::chrono::system_clock::now();
}

// Compares by text, not by pointer. Any key other than the publisher's or marketing's yields the
// attribution filter, so a new provider needs its own branch here. The filters are built once and
// the returned references stay valid.
const ProviderFilter& Only(const char* key) {
    static const ProviderFilter publisher{std::vector<std::string>{BrindelAnalyticsManager::MORROWGATE_PROVIDER}};
    static const ProviderFilter marketing{std::vector<std::string>{BrindelAnalyticsManager::MARKETING_PROVIDER}};
    static const ProviderFilter attribution{std::vector<std::string>{BrindelAnalyticsManager::ATTRIBUTION_PROVIDER}};
    const std::string_view k(key);
    if (k == BrindelAnalyticsManager::MORROWGATE_PROVIDER) return publisher;
    if (k == BrindelAnalyticsManager::MARKETING_PROVIDER) return marketing;
    return attribution;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string out;
    // The comma goes before every text but the first: {"a","b"} gives "a,b", and an empty list
    // gives "".
    for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + texts[i];
    return out;
}

std::string LoyaltyTier() {
    const LoyaltyInfo* loyalty = LoyaltyInfo::Instance();
    const std::optional<std::string> tier = loyalty ? loyalty->LoadedTierName() : std::nullopt;
    // No tier loaded and a loaded tier with an empty name are separate cases: the first reports
    // "-", the second "Green".
    if (!tier) return "-";
    return tier->empty() ? "Green" : *tier;
}

std::string SessionId() {
    const std::string session = PlayerDataSource::Instance()->SessionId();
    return session.empty() ? "-" : session;
}

} // namespace

// A default time_point is the system clock's own epoch, 1970, so subtracting it leaves Unix time.
const std::chrono::system_clock::time_point BrindelAnalyticsManager::epoch{};

BrindelAnalyticsManager* BrindelAnalyticsManager::Instance() {
    auto& slot = Slot();
    // Created on first call, and again on the first call after ResetInstance.
    if (!slot) slot.reset(new BrindelAnalyticsManager());
    return slot.get();
}

// Runs the destructor, which unregisters the listeners. Pointers obtained earlier from Instance
// dangle afterwards.
void BrindelAnalyticsManager::ResetInstance() { Slot().reset(); }

BrindelAnalyticsManager::BrindelAnalyticsManager() {
    // Without a root manager config_ keeps its default value. It has to be settled before the next
    // statement, which hands it to the analytics manager.
    if (const auto* root = Ostrel::Core::OstrelManager::Instance()) config_ = root->Config();
    analyticsManager_ = Ostrel::Analytics::AnalyticsManager::Create(
        config_, std::vector<std::string>{ATTRIBUTION_PROVIDER, MARKETING_PROVIDER, MORROWGATE_PROVIDER});
    // Each callback carries this object's address, so the facade must outlive its registrations. A
    // listener added here needs a matching removal in the destructor.
    EventDispatcher::AddListener(ToString(BrindelEventType::CLEAR_WEBVIEW_CACHE),
                                 Callback(this, &BrindelAnalyticsManager::DispatchCacheClearWebviewEvent));
    EventDispatcher::AddListener(ToString(BrindelEventType::CLEAR_ENGINE_CACHE),
                                 Callback(this, &BrindelAnalyticsManager::DispatchCacheClearEvent));
    EventDispatcher::AddListener(ToString(BrindelEventType::CLEAR_ASSET_BUNDLE_CACHE),
                                 Callback(this, &BrindelAnalyticsManager::DispatchCacheClearAssetBundles));
    EventDispatcher::AddListener(ToString(BrindelEventType::LEVEL_UP),
                                 Callback(this, &BrindelAnalyticsManager::LevelUpEvent));
}

// Removes the same event and method pairs the constructor added; otherwise the dispatcher would
// keep callbacks to a dead object.
BrindelAnalyticsManager::~BrindelAnalyticsManager() {
    EventDispatcher::RemoveListener(ToString(BrindelEventType::CLEAR_WEBVIEW_CACHE),
                                    Callback(this, &BrindelAnalyticsManager::DispatchCacheClearWebviewEvent));
    EventDispatcher::RemoveListener(ToString(BrindelEventType::CLEAR_ENGINE_CACHE),
                                    Callback(this, &BrindelAnalyticsManager::DispatchCacheClearEvent));
    EventDispatcher::RemoveListener(ToString(BrindelEventType::CLEAR_ASSET_BUNDLE_CACHE),
                                    Callback(this, &BrindelAnalyticsManager::DispatchCacheClearAssetBundles));
    EventDispatcher::RemoveListener(ToString(BrindelEventType::LEVEL_UP),
                                    Callback(this, &BrindelAnalyticsManager::LevelUpEvent));
}

// Both data pointers may be null. extData feeds the common data; marketingExtData is used only for
// names without a branch of their own, in the final else.
void BrindelAnalyticsManager::DispatchEvent(const BrindelAnalyticsEvent& event, const ExtData* extData,
                                            const TextMap* marketingExtData) {
    const TextMap custom = FormatExtData(extData);
    // The default single-precision parse of the current culture, which here is the invariant one.
    const double cost = Ostrel::Text::InvariantParse::Single(event.se3, FloatStyle::FloatAndThousands).value_or(0.0f);
    const std::string& name = event.eventName;
    // The cost parsed above matters in this branch alone: "1,500" gives 1500, while "-" or other
    // text that does not parse gives 0.
    if (name == E::CURRENCY_SPEND_EVENT) {
        analyticsManager_->SendVirtualEconomyEvent(event.se1, event.se2, cost, 1, Only(MARKETING_PROVIDER));
        // The publisher receives the original se3 text, not the parsed cost, so an unparsable
        // amount still shows up there as written.
        const TextMap common = GetCommonExtensionData(&custom);
        analyticsManager_->SendEvent(name, event.se1, event.se2, event.se3, &common, Only(MORROWGATE_PROVIDER));
    } else if (name == E::CURRENCY_ADD_EVENT) {
        // One map serves both providers here, so marketing receives the common data, including the
        // player and session ids, instead of its usual set.
        const TextMap common = GetCommonExtensionData(&custom);
        analyticsManager_->SendEvent(name, event.se1, event.se2, event.se3, &common,
                                     std::vector<std::string>{MORROWGATE_PROVIDER, MARKETING_PROVIDER});
    } else if (name == E::PURCHASE_EVENT || name == E::CACHE_CLEAR_EVENT) {
        const TextMap common = GetCommonExtensionData(&custom);
        analyticsManager_->SendEvent(name, event.se1, event.se2, event.se3, &common, Only(MORROWGATE_PROVIDER));
    } else {
        const TextMap common = GetCommonExtensionData(&custom);
        analyticsManager_->SendEvent(name, event.se1, event.se2, event.se3, &common, Only(MORROWGATE_PROVIDER));
        // Without a loaded profile this map is empty, even if the caller supplied entries; the
        // event is still sent.
        const TextMap marketing = GetMarketingEventData(marketingExtData);
        analyticsManager_->SendEvent(name, event.se1, event.se2, event.se3, &marketing, Only(MARKETING_PROVIDER));
    }
}

BrindelAnalyticsManager::TextMap BrindelAnalyticsManager::FormatExtData(const ExtData* extData) {
    TextMap formatted;
    // Null means no extra data and gives an empty map, so DispatchEvent can pass its pointer on
    // unchecked.
    if (!extData) return formatted;
    for (const auto& [key, value] : *extData) formatted.Set(key, ExtensionText(value));
    return formatted;
}

// Writes the player's pairs into the map for one of two audiences. With marketing false it adds
// identity, session and timestamp; with true it adds purchase, piggy bank and show_att values.
// Without a profile the map is left as it was.
void BrindelAnalyticsManager::AddPlayerPairs(TextMap& map, bool marketing) const {
    const std::optional<PlayerData> user = PlayerDataSource::Current();
    if (!user) return;
    // Production reports the plain version; other environments append the build, so "2.1" with
    // build "35" becomes "2.1.35".
    const std::string appVersion = config_.IsProductionEnvironment
                                       ? Ostrel::Core::AppInfo::Version()
                                       : Ostrel::Core::AppInfo::Version() + "." + Ostrel::Core::AppInfo::BuildVersion();
    map.Set(E::EXT_COIN_BALANCE, std::to_string(user->Coins));
    map.Set(E::EXT_LEVEL, std::to_string(user->XpLevel));
    if (!marketing) {
        // FbId is used only when the profile is flagged as a Facebook user; otherwise the key is
        // still present, with "-".
        map.Set(E::EXT_SOCIAL_ID, user->FBUser ? user->FbId : "-");
        map.Set(E::EXT_SESSION_ID, SessionId());
        map.Set(E::EXT_PLAYER_ID, user->ID);
        map.Set(E::EXT_CREATION_DATE, CreationSeconds(user->CreateAt));
    }
    map.Set(E::EXT_NUMBER_OF_SESSIONS, std::to_string(user->NumOfSessions));
    map.Set(E::EXT_CONSECUTIVE_DAYS, std::to_string(user->ConsDays));
    map.Set(E::EXT_PLAYER_COHORT, Joined(user->CurrentCohorts));
    if (marketing) {
        map.Set(E::MKT_TOTAL_PURCHASE, std::to_string(user->TotalPurchase));
        map.Set(E::MKT_LOYALTY_POINTS, std::to_string(user->LoyaltyPoints));
        map.Set(E::MKT_PIGGY_BALANCE, std::to_string(user->PiggyBankBalance));
        const Platform::LocalSettings* settings = Platform::LocalSettings::Current();
        // Falls back to "true" when there are no local settings, the same text that is passed as
        // the default for the lookup.
        map.Set(E::SHOW_ATT, settings ? settings->GetString(E::SHOW_ATT, "true") : "true");
    } else {
        map.Set(E::EXT_TS, GetUnixTimeStringNow());
        map.Set(E::EXT_LOYALTY_POINTS, std::to_string(user->LoyaltyPoints));
    }
    map.Set(E::EXT_APP_VERSION, appVersion);
    map.Set(E::EXT_LOYALTY_TIER, LoyaltyTier());
}

BrindelAnalyticsManager::TextMap BrindelAnalyticsManager::GetCommonExtensionData(const TextMap* data) const {
    // Works on a copy, so the caller's map stays untouched. Without a profile the result is just
    // the caller's entries, unlike the marketing data, which is then empty.
    TextMap map = data ? *data : TextMap{};
    AddPlayerPairs(map, false);
    return map;
}

BrindelAnalyticsManager::TextMap BrindelAnalyticsManager::GetMarketingEventData(const TextMap* data) const {
    // Checked before the copy, so the caller's entries are dropped too when no profile is loaded.
    if (!PlayerDataSource::Current()) return {};
    TextMap map = data ? *data : TextMap{};
    AddPlayerPairs(map, true);
    return map;
}

std::string BrindelAnalyticsManager::GetUnixTimeStringNow() const {
    // Floors to whole seconds: 12.9 s after the epoch gives "12".
    const auto seconds = std::chrono::floor<std::chrono::seconds>(UtcNow() - epoch).count();
    return std::to_string(static_cast<std::int32_t>(seconds));
}

void BrindelAnalyticsManager::DispatchMarketingTrigger(const std::string& triggerName) {
    // No caller data is added; the trigger carries the player's marketing pairs, or an empty map
    // without a profile.
    const TextMap marketing = GetMarketingEventData(nullptr);
    analyticsManager_->SendEvent(triggerName, "", "", "", &marketing, Only(MARKETING_PROVIDER));
}

void BrindelAnalyticsManager::SendAttribution(const char* googlePlayToken, const char* amazonToken,
                                              const TextMap& parameters) {
    // Picks the token name by store platform, then resolves it. Resolve logs the missing name
    // itself, so the return below needs no warning of its own.
    const auto token = AttributionTokens::Resolve(Ostrel::Core::AppInfo::IsAmazonPlatform() ? amazonToken
                                                                                           : googlePlayToken);
    if (!token) return;
    // The resolved token takes the place of the event name; the readable ADJUST_ name never
    // reaches the provider.
    analyticsManager_->SendEvent(*token, &parameters, Only(ATTRIBUTION_PROVIDER));
}

namespace {

// The attribution parameters all start with the player's id; without a profile there is
// nobody to attribute, and the event is left out.
std::optional<BrindelAnalyticsManager::TextMap> AttributionBase(const char* what) {
    const std::optional<PlayerData> user = PlayerDataSource::Current();
    if (!user) {
        Platform::Log::Warning(std::string("Attribution ") + what + " not sent: no player profile loaded");
        return std::nullopt;
    }
    // Callers add their own parameters to this map: a player with id "42" reaching level 5 ends up
    // with user_id "42" and name "5".
    return BrindelAnalyticsManager::TextMap{{"user_id", user->ID}};
}

} // namespace

void BrindelAnalyticsManager::DispatchAdjustGameOpenEvent() {
    auto parameters = AttributionBase("game open");
    if (!parameters) return;
    const MachineInfo* machine = MachineInfo::Instance();
    // The name is sent as empty text when there is no machine info, so the event still goes out.
    parameters->Set("name", machine ? machine->activeMachine() : "");
    SendAttribution(E::ADJUST_GAME_OPEN, E::ADJUST_AMAZON_GAME_OPEN, *parameters);
}

void BrindelAnalyticsManager::DispatchAdjustTutorialEvent() {
    if (auto parameters = AttributionBase("tutorial complete"))
        SendAttribution(E::ADJUST_TUTORIAL_COMPLETE, E::ADJUST_AMAZON_TUTORIAL_COMPLETE, *parameters);
}

void BrindelAnalyticsManager::DispatchLevelUpEvent(int level) {
    // Only levels 5 and 10 are attributed. Tested before the profile, so level 6 returns without a
    // "not sent" warning.
    if (level != 5 && level != 10) return;
    auto parameters = AttributionBase("level up");
    if (!parameters) return;
    parameters->Set("name", std::to_string(level));
    SendAttribution(E::ADJUST_LEVEL_UP, E::ADJUST_AMAZON_LEVEL_UP, *parameters);
}

void BrindelAnalyticsManager::DispatchLoginEvent(LoginType loginType) {
    auto parameters = AttributionBase("login");
    if (!parameters) return;
    // Any login type other than Facebook or Apple is reported as "Guest", including one added to
    // the enum later.
    const char* type = loginType == LoginType::Facebook ? "Facebook"
                       : loginType == LoginType::Apple  ? "Apple"
                                                                      : "Guest";
    parameters->Set("type", type);
    SendAttribution(E::ADJUST_LOGIN, E::ADJUST_AMAZON_LOGIN, *parameters);
}

void BrindelAnalyticsManager::DispatchStoreOpenEvent() {
    if (auto parameters = AttributionBase("store open"))
        SendAttribution(E::ADJUST_STORE_OPEN, E::ADJUST_AMAZON_STORE_OPEN, *parameters);
}

// Common end of the three cache-clear listeners. The reason travels in se1, and DispatchEvent
// sends this event to the publisher alone.
void BrindelAnalyticsManager::SendCacheClear(const std::string& resetReason) {
    BrindelAnalyticsEvent event(E::CACHE_CLEAR_EVENT);
    event.se1 = resetReason;
    DispatchEvent(event, nullptr, nullptr);
}

void BrindelAnalyticsManager::DispatchCacheClearEvent(const Ostrel::Events::IEvent& event) {
    // An event of another type under the same name gives a null cast and is ignored.
    if (const auto* clear = dynamic_cast<const CacheClearEvent*>(&event)) SendCacheClear(clear->resetReason);
}

void BrindelAnalyticsManager::DispatchCacheClearWebviewEvent(const Ostrel::Events::IEvent& event) {
    if (const auto* clear = dynamic_cast<const CacheClearWebviewEvent*>(&event)) SendCacheClear(clear->resetReason);
}

void BrindelAnalyticsManager::DispatchCacheClearAssetBundles(const Ostrel::Events::IEvent& event) {
    if (const auto* clear = dynamic_cast<const CacheClearAssetBundlesEvent*>(&event))
        SendCacheClear(clear->resetReason);
}

void BrindelAnalyticsManager::LevelUpEvent(const Ostrel::Events::IEvent& event) {
    // The qualified name is needed: inside this class, plain LevelUpEvent means the method. The
    // new rank is passed on as the level, where all but 5 and 10 are dropped.
    if (const auto* levelUp = dynamic_cast<const KestroCasino::LevelUpEvent*>(&event))
        DispatchLevelUpEvent(levelUp->newRank);
}

void BrindelAnalyticsManager::SetIdentityLink(const TextMap&) {}

} // namespace Morrowgate::KestroCasino::Analytics
