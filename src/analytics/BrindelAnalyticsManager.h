/*
 * Turns calls from the game into named events for the analytics services. The named reports mostly
 * pass their arguments, in a fixed order, to Send, which fills a catalogue row with them and ends
 * in DispatchEvent. A purchase also goes straight to the analytics manager as revenue, once for
 * Leanplum and once for Adjust. Some reports share a name and differ only in their parameters, so
 * the overload a caller picks can decide which service hears of it. The object is a singleton that
 * ResetInstance may replace, so fetch it through Instance() rather than keeping the pointer.
 */
#pragma once
// The game's single entry point for analytics, attribution and marketing triggers. Each Dispatch
// operation builds one event with its extension data and hands it to DispatchEvent, which routes
// it by name: to the publisher's analytics with the common player data, to Leanplum with the
// marketing data. Attribution events go to Adjust alone under the store's token; marketing
// triggers go to Leanplum alone. The facade owns the game's one AnalyticsManager and listens for
// the three cache-clear events and LEVEL_UP.
//
// Main thread only. Errors raised by a service reach the caller.
#include <chrono>
#include <memory>
#include <string>

#include "analytics/AnalyticsManager.h"
#include "analytics/BrindelAnalyticsEvent.h"
#include "analytics/ExtData.h"
#include "framework/events/IEvent.h"
#include "events/lobby/LoginType.h"
#include "platform/engine/Routine.h"

namespace Morrowgate::KestroCasino::Analytics {

namespace Catalogue {
// Declared without its members because this header only takes a row by reference, in Send. Code
// that includes the facade therefore does not pull in the catalogue.
struct Row;
}

// The store's answer to a purchase as the revenue report needs it: the Google Play receipt and
// its signature (both empty on Amazon builds). Secrets: sent to the marketing service, never
// logged.
struct PurchaseStoreResponse {
    // Copied unchanged into the receipt info that goes with both revenue calls of
    // DispatchPurchaseEvent. It is not among the values of the purchase's catalogue event.
    std::string Receipt;
    // Travels beside Receipt as its ReceiptSignature. The two belong to the same purchase and must
    // be filled from the same store answer.
    std::string Signature;
};

// The private constructor and the deleted copy operations leave Instance() as the way to get one.
// A pointer from it dies with ResetInstance().
class BrindelAnalyticsManager {
public:
    using TextMap = Ostrel::Analytics::CustomData;

    // The same text that the unlock reports send as the player's age in days when no player is
    // present.
    static constexpr const char* NULL_BI_VALUE = "-";
    // Names the single provider of the second revenue call in DispatchPurchaseEvent, the one that
    // carries an attribution token.
    static constexpr const char* ATTRIBUTION_PROVIDER = "adjust";
    // Names the single provider of the first revenue call in DispatchPurchaseEvent. That call
    // passes no token.
    static constexpr const char* MARKETING_PROVIDER = "leanplum";
    static constexpr const char* MORROWGATE_PROVIDER = "quillmereanalytics";
    static constexpr const char* BUTTON_CLICK_EVENT = "click";

    // The one facade, made on first use with the framework root's configuration.
    static BrindelAnalyticsManager* Instance();
    // Drops the facade (its listeners go with it); the next Instance() makes a fresh one. For
    // tests, whose engines and SDK stand-ins come and go.
    static void ResetInstance();

    static const std::chrono::system_clock::time_point epoch;

    ~BrindelAnalyticsManager();
    // A copy would need a second owner for analyticsManager_. Declaring the copy operations also
    // keeps the compiler from adding move operations, so the facade stays at one address for its
    // whole life.
    BrindelAnalyticsManager(const BrindelAnalyticsManager&) = delete;
    BrindelAnalyticsManager& operator=(const BrindelAnalyticsManager&) = delete;

    // Inside the class this name means the accessor, so the type has to be written with its
    // namespace. The reference is good only while the facade lives, and the pointer is followed
    // without a check, so analyticsManager_ must already be set.
    Ostrel::Analytics::AnalyticsManager& AnalyticsManager() { return *analyticsManager_; }

    // Set by the title dialog once it reported app_load.
    bool loadedOnce = false;

    // The router; extData and marketingExtData may be null.
    void DispatchEvent(const BrindelAnalyticsEvent& event, const ExtData* extData, const TextMap* marketingExtData);
    // Static, so it depends on its argument alone and can be called without a facade.
    static TextMap FormatExtData(const ExtData* extData);
    // Takes the caller's pairs as const and returns a new map, so the map passed in keeps its
    // contents.
    TextMap GetCommonExtensionData(const TextMap* data) const;
    // Like GetCommonExtensionData it hands back a new map and leaves the caller's alone, here for
    // the marketing side.
    TextMap GetMarketingEventData(const TextMap* data) const;
    std::string GetUnixTimeStringNow() const;

    void DispatchMarketingTrigger(const std::string& triggerName);

    // Attribution (Adjust only).
    void DispatchAdjustGameOpenEvent();
    // Sends to attribution only. The tutorial steps for the publisher's analytics go through
    // DispatchTutorialEvent, which does not call this one.
    void DispatchAdjustTutorialEvent();
    void DispatchLevelUpEvent(int level);
    // Shares its name with the overload that takes a string. A LoginType selects this attribution
    // report, while a string selects the routed event of that name.
    void DispatchLoginEvent(LoginType loginType);
    // The overload with four parameters calls this one at the end, so a caller that uses both
    // reports the opening to attribution twice.
    void DispatchStoreOpenEvent();

    // Event-bus listeners.
    void DispatchCacheClearEvent(const Ostrel::Events::IEvent& event);
    void DispatchCacheClearWebviewEvent(const Ostrel::Events::IEvent& event);
    void DispatchCacheClearAssetBundles(const Ostrel::Events::IEvent& event);
    void LevelUpEvent(const Ostrel::Events::IEvent& event);

    void SetIdentityLink(const TextMap& identityLink);

    // Start-up, sign-in, lobby and system.
    void DispatchAppLoadEvent(float loadTime);
    void DispatchLoginScreenLoadEvent();
    void DispatchAppLoadEndEvent();
    // The argument itself becomes the event name, so it must be one that DispatchEvent's routing
    // by name can handle.
    void DispatchLoginEvent(const std::string& eventType);
    void DispatchGraphDataEvent();
    // Runs until the regular store's catalogue entry exists, then reports once.
    Platform::Routine DispatchLobbyLoadEvent(double loadTime);
    void DispatchLobbyReadyEvent();
    void DispatchLobbyScreenEvent(const std::string& subLobbyName);
    void DispatchLobbyFTUEEvent(const std::string& subEvent);
    // Uses a different catalogue row from the overload without a page, so leaving out the page
    // changes the event's row and not just one value.
    void DispatchLobbyFTUEEvent(const std::string& subEvent, int page);
    void DispatchTutorialEvent(const std::string& stepName);
    void DispatchFavoritesAddedEvent(const std::string& machineName);
    void DispatchFavoritesRemovedEvent(const std::string& machineName);
    void DispatchAssetBundleLoadedEvent(const std::string& assetBundleName, int downloadTry, float loadTime);
    void DispatchDailyBonusLoadEvent(int duration);
    void DispatchUserChangedAdvertIDs(const std::string& message, bool success);
    void DispatchTOSEvent(const std::string& dialog, const std::string& details);
    void DispatchEmailSubmitEvent(const std::string& email);
    void DispatchAppRegionRestrictedEvent(const std::string& region);
    void DispatchForceReloadEvent(double durationBackgrounded);
    // False for reconnect means that the connection was lost, not that a first connection was
    // made.
    void DispatchSocketConnectionEvent(bool reconnect, float time);
    void DispatchLowMemoryEvent();
    void DispatchSWWErrorEvent(const std::string& location, const std::string& errorMsg);
    void DispatchBackendAPIEvent(const std::string& apiCall, bool success, const std::string& errorMsg);
    void DispatchFacebookAPIEvent(const std::string& apiCall, bool success, const std::string& errorMsg);
    void DispatchUIActionEvent(const std::string& uiName, const std::string& action, const std::string& machineName);
    // The state flag is sent as a word, "level_up" for true and "normal" for false.
    void DispatchUIActionEventVIPButton(const std::string& action, const std::string& location, bool state);
    void DispatchSecondaryBonusStatusEvent();

    // Games.
    void DispatchLoadStartEvent(const std::string& machineName);
    // Also sends the game-open attribution event, so callers should not add their own
    // DispatchAdjustGameOpenEvent for the same load.
    void DispatchLoadEndEvent(const std::string& machineName);
    void DispatchMachineLoadEvent(const std::string& machineName);
    void DispatchMachinePlayEvent(const std::string& machineName, const std::string& playType,
                                  const std::string& coinsBet, const std::string& gameInstance);
    void DispatchMachineResultsEvent(const std::string& machineName, const std::string& playType,
                                     const std::string& coinsBet, const std::string& gameInstance);
    void DispatchRoundStartEvent(const std::string& roundId, const std::string& creditValue,
                                 const std::string& machineName, const std::string& gameInstance);
    // Pass betAmount without the coins spent on extra spins, because the report adds
    // extraSpinsCoins to it. The round id is a number here but a string in
    // DispatchRoundStartEvent.
    void DispatchRoundEndEvent(int roundId, const std::string& winAmount, float betAmount, float extraSpinsCoins,
                               const std::string& totalSpins, const std::string& paidSpins,
                               const std::string& fullCard, const std::string& kestros,
                               const std::string& freeSpinsAwarded, const std::string& machineName,
                               const std::string& gameInstance);
    void DispatchCurrencySpendEvent(const std::string& item, const std::string& currencyName,
                                    const std::string& quantity, const std::string& roundId,
                                    const std::string& machineName, const std::string& gameInstance);
    void DispatchOutOfCoinsEvent(const std::string& machineName);

    // Chips, boosters and rewards.
    void DispatchCurrencyAddEvent(const std::string& source, const std::string& currencyName,
                                  const std::string& quantity, const std::string& roundId,
                                  const std::string& machineName, const std::string& gameInstance,
                                  const std::string& loyaltyPoints);
    // Pass time as the raw value. The report runs it through NextSecondaryBonusText before sending
    // it.
    void DispatchCurrencyAddEventSecondaryBonus(const std::string& source, const std::string& currencyName,
                                                const std::string& quantity, const std::string& time);
    void DispatchCurrencyAddEventDailyWheel(const std::string& source, const std::string& currencyName,
                                            const std::string& quantity, const std::string& roundId,
                                            const std::string& machineName, const std::string& wheelCoins,
                                            const std::string& returnCoins, const std::string& wheelType,
                                            const std::string& loyaltyPoints);
    // Here src and source are separate values, and source comes last, whereas the other currency
    // reports with a source take it first. Both are strings, so the compiler does not notice a
    // swap.
    void DispatchCurrencyAddEventCampaign(const std::string& campaignName, const std::string& currencyName,
                                          int quantity, const std::string& src, const std::string& medium,
                                          const std::string& pid, const std::string& spid, const std::string& source);
    void DispatchCurrencyAddLeaderboardWin(int amount, const std::string& machineName);
    void DispatchBoosterAddEvent(const std::string& boosterName, const std::string& boosterType,
                                 const std::string& source, int duration, int value);
    void DispatchBoosterAddEventCampaign(const std::string& boosterName, const std::string& boosterType,
                                         const std::string& source, int duration, int value,
                                         const std::string& blob, const std::string& crmId,
                                         const std::string& campaignSrc);
    void DispatchLeaderboardWinCollect(const std::string& eventId, const std::string& position,
                                       const std::string& winAmount, const std::string& game,
                                       const std::string& tournamentId);
    void DispatchLoyaltyTierUnlockedEvent(const std::string& loyaltyTierName);

    // Store and purchases.
    void DispatchStoreOpenEvent(const std::string& storeName, const std::string& source, const std::string& roundId,
                                const std::string& designated_icon);
    void DispatchStoreClosedEvent(const std::string& roundId);
    void DispatchStoreInitializedSuccessEvent(const std::string& numberOfItems, const std::string& listOfIds);
    void DispatchStoreInitializedFailEvent(const std::string& errorReason);
    // The name may come in any letter case, since it is put into lower case before it is sent.
    void DispatchSDKLoadingEvent(const std::string& sdkName, bool success, const std::string& errorMsg);
    void DispatchPurchaseInitializedSuccessEvent(const std::string& itemName, const std::string& price,
                                                 const std::string& loyaltyPoints,
                                                 const std::string& persistentSaleName, const std::string& boosters);
    void DispatchPurchaseInitializedFailEvent(const std::string& errorReason, const std::string& loyaltyPoints,
                                              const std::string& persistentSaleName);
    void DispatchPurchaseFailedEvent(const std::string& itemName, const std::string& SKUprice,
                                     const std::string& Coins, const std::string& isoCurrencyCode,
                                     const std::string& error, const std::string& loyaltyPoints,
                                     const std::string& persistentSaleName, const std::string& boosters);
    void DispatchPurchaseCancelledEvent(const std::string& itemName, const std::string& SKUprice,
                                        const std::string& Coins, const std::string& ISOCurrencyCode,
                                        const std::string& loyaltyPoints, const std::string& persistentSaleName,
                                        const std::string& boosters);
    // Call this once for each completed purchase, because each call reports revenue to two
    // providers. The coinQuantity text must parse as an integer or the revenue calls count 0
    // coins, and price is reported as US dollars whatever the local currency is.
    void DispatchPurchaseEvent(const std::string& sku, const std::string& price, const std::string& coinQuantity,
                               bool firstPurchase, const std::string& localCurrencyAmount,
                               const PurchaseStoreResponse& storeResponses, const std::string& transactionID,
                               const std::string& localCurrencySymbol, const std::string& loyaltyPoints,
                               const std::string& packageName, const std::string& persistenSaleName,
                               const std::string& boosters);
    void DispatchPurchaseInterruptedEvent();
    void DispatchPurchaseCollectSuccessEvent(const std::string& itemName, const std::string& price, int credits);

    // Adverts and the rest.
    void DispatchAdDisplayEvent(const std::string& adSource, const std::string& adType, int adLength,
                                const std::string& rewardType, const std::string& rewardAmount);
    void DispatchSupportEmailEvent(const std::string& roundId);
    // The age of the player's account is worked out inside, so the caller has nothing to pass.
    void DispatchDailyWheelUnlockedEvent();
    void DispatchSecondaryBonusUnlockedEvent();
    // The three goals are spread over parallel groups. Goal 2, for example, is ob2, diff2, rate2
    // and goal2mach, and these must describe the same goal.
    void DispatchDailyChallengeEvent(const std::string& ob1, const std::string& ob2, const std::string& ob3,
                                     const std::string& cohort, const std::string& diff1, const std::string& diff2,
                                     const std::string& diff3, const std::string& rate1, const std::string& rate2,
                                     const std::string& rate3, const std::string& timestamp,
                                     const std::string& goal1mach, const std::string& goal2mach,
                                     const std::string& goal3mach, const std::string& challengeid);
    void DispatchOneChallengeCompleteEvent(const std::string& goalText, const std::string& difficulty,
                                           const std::string& rating, const std::string& timestamp,
                                           const std::string& cohort, const std::string& goalMach,
                                           const std::string& challengeid);
    void DispatchAllChallengesCompleteEvent(const std::string& reward, const std::string& timeLeft,
                                            const std::string& cohort, const std::string& challengeid);

private:
    // Private so that construction goes through Instance().
    BrindelAnalyticsManager();

    // Builds the row's event and data from the arguments and dispatches it.
    void Send(const Catalogue::Row& row, std::initializer_list<ExtValue> args);
    // Takes a token for each store, so a caller supplies both rather than checking the platform
    // first.
    void SendAttribution(const char* googlePlayToken, const char* amazonToken, const TextMap& parameters);
    void SendCacheClear(const std::string& resetReason);
    // The common and marketing pairs that do not depend on the caller, appended to a copy.
    void AddPlayerPairs(TextMap& map, bool marketing) const;

    // Held by value, and declared before analyticsManager_. Members are destroyed in reverse
    // order, so the configuration outlives the manager.
    Ostrel::Core::Config config_;
    // Sole owner of the manager, which is destroyed with the facade. References handed out by
    // AnalyticsManager() end at that point.
    std::unique_ptr<Ostrel::Analytics::AnalyticsManager> analyticsManager_;
};

} // namespace Morrowgate::KestroCasino::Analytics
