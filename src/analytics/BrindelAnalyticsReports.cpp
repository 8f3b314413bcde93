// The facade's named reports. Most are one row of the catalogue; the rest compute a value first.
#include <algorithm>
#include <cctype>

#include "analytics/AnalyticsCatalogue.h"
#include "analytics/AnalyticsValues.h"
#include "analytics/AttributionTokens.h"
#include "analytics/BrindelAnalyticsManager.h"
#include "analytics/PlayerDataSource.h"
#include "framework/core/AppInfo.h"
#include "framework/text/InvariantParse.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Engine.h"
#include "analytics/RegularStoreInfo.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

namespace C = Catalogue;

// Turns a literal or a choice between two literals into a std::string before it becomes an
// ExtValue. A bare const char* can convert to bool under the language's own rules, so the text is
// made explicit.
std::string Text(const std::string& text) { return text; }

// Prefers the engine's clock, so reports follow whatever time the current engine keeps. With no
// engine running it falls back to the system clock instead of following a null pointer.
std::chrono::system_clock::time_point UtcNow() {
    const Platform::Engine* engine = Platform::Engine::Current();
    return engine ? engine->UtcNow() : std::chrono::system_clock::now();
}

// The age shared by the two unlock reports. It measures from the player's CreateAt to UtcNow(), so
// it moves with the engine's clock.
std::string DaysSinceCreation() {
    const auto user = PlayerDataSource::Current();
    // With no player there is no creation time to count from, and the value becomes "-" so that
    // the event still carries something in this place.
    return user ? DaysSince(user->CreateAt, UtcNow()) : "-";
}

// Widens an int to the 64-bit integer that ExtValue is built from. ExtValue is also built from
// bool, float and double here, and an int converts to each of them, so the cast states which kind
// is meant.
ExtValue Int(std::int64_t value) { return value; }

} // namespace

// Looks up each value the row asks for in args and builds up to three sets of output: the se
// fields, the extension data and the marketing pairs. The arguments carry no names, so their order
// in the braces is the contract with the row. Reordering them at a call site still compiles but
// puts values under the wrong keys. The list refers to temporaries of the calling expression and
// must not be kept after Send returns.
void BrindelAnalyticsManager::Send(const Catalogue::Row& row, std::initializer_list<ExtValue> args) {
    BrindelAnalyticsEvent event(row.eventName);
    // The three se fields are text, so a number or flag resolved here goes through ParameterText
    // at once.
    event.se1 = ParameterText(C::Resolve(row.se1, args));
    event.se2 = ParameterText(C::Resolve(row.se2, args));
    event.se3 = ParameterText(C::Resolve(row.se3, args));
    ExtData ext;
    // Extension values keep their own type at this point, unlike the se fields and the marketing
    // pairs. Turning them into text here would take that type away from the later formatting.
    for (const auto& pair : row.ext) ext.Set(pair.key, C::Resolve(pair.value, args));
    TextMap marketing;
    // The caller's marketing pairs go to Leanplum as given; only the publisher's are reformatted.
    for (const auto& pair : row.marketing) marketing.Set(pair.key, ParameterText(C::Resolve(pair.value, args)));
    // A row without extension or marketing pairs passes null instead of an empty map, which
    // DispatchEvent accepts. Both maps are locals, so the pointers are good only during this call.
    DispatchEvent(event, row.ext.empty() ? nullptr : &ext, row.marketing.empty() ? nullptr : &marketing);
}

// Start-up, sign-in, lobby and system.

void BrindelAnalyticsManager::DispatchAppLoadEvent(float loadTime) { Send(C::AppLoad, {loadTime}); }
void BrindelAnalyticsManager::DispatchLoginScreenLoadEvent() { Send(C::LoginScreenLoad, {}); }
void BrindelAnalyticsManager::DispatchAppLoadEndEvent() { Send(C::AppLoadEnd, {}); }

// Bypasses the catalogue because the name is known only at run time. The event goes out with no se
// fields set here, and with neither extension nor marketing data.
void BrindelAnalyticsManager::DispatchLoginEvent(const std::string& eventType) {
    DispatchEvent(BrindelAnalyticsEvent(eventType), nullptr, nullptr);
}

// Works from the current player and still sends the event when there is none, with an empty
// argument list in place of the three personal values.
void BrindelAnalyticsManager::DispatchGraphDataEvent() {
    const auto user = PlayerDataSource::Current();
    if (!user) {
        Send(C::GraphData, {});
        return;
    }
    // These are the player's email address and names, so treat the values of this row as personal
    // data when changing where it is routed.
    Send(C::GraphData, {user->Email, user->FirstName, user->LastName});
}

// A coroutine that looks for the store entry first and waits a frame only while it is absent. It
// uses the facade after each wait, so the facade must outlive it: do not call ResetInstance()
// while one is pending. The time spent waiting is not added to loadTime, which goes out as the
// caller gave it.
Platform::Routine BrindelAnalyticsManager::DispatchLobbyLoadEvent(double loadTime) {
    while (!RegularStoreInfo::Current()) co_await Platform::Wait::NextFrame();
    // The entry is read again without a null check. That holds because nothing suspends between
    // the loop's last test and this line, and the work stays on the main thread.
    Send(C::LobbyLoad, {loadTime, RegularStoreInfo::Current()->StoreName});
}

void BrindelAnalyticsManager::DispatchLobbyReadyEvent() { Send(C::LobbyReady, {}); }
void BrindelAnalyticsManager::DispatchLobbyScreenEvent(const std::string& subLobbyName) {
    Send(C::LobbyScreen, {subLobbyName});
}
void BrindelAnalyticsManager::DispatchLobbyFTUEEvent(const std::string& subEvent) { Send(C::LobbyFtue, {subEvent}); }
// The page number travels as a second argument, which is why this overload needs a row of its own.
void BrindelAnalyticsManager::DispatchLobbyFTUEEvent(const std::string& subEvent, int page) {
    Send(C::LobbyFtueSkip, {subEvent, Int(page)});
}
void BrindelAnalyticsManager::DispatchTutorialEvent(const std::string& stepName) { Send(C::Tutorial, {stepName}); }
void BrindelAnalyticsManager::DispatchFavoritesAddedEvent(const std::string& machineName) {
    Send(C::FavoriteAdded, {machineName});
}
void BrindelAnalyticsManager::DispatchFavoritesRemovedEvent(const std::string& machineName) {
    Send(C::FavoriteRemoved, {machineName});
}
void BrindelAnalyticsManager::DispatchAssetBundleLoadedEvent(const std::string& assetBundleName, int downloadTry,
                                                             float loadTime) {
    Send(C::AssetBundleLoaded, {assetBundleName, Int(downloadTry), loadTime});
}
void BrindelAnalyticsManager::DispatchDailyBonusLoadEvent(int duration) {
    // The number gets a "D" prefix, so a duration of 7 is sent as "D7".
    Send(C::DailyBonusLoad, {"D" + std::to_string(duration)});
}
void BrindelAnalyticsManager::DispatchUserChangedAdvertIDs(const std::string& message, bool success) {
    // The outcome is joined to a fixed label with no space between them, giving "Change
    // success?True" or "Change success?False". Anything that matches on this text depends on that
    // exact form.
    Send(C::AdvertIdMigration, {message, std::string("Change success?") + (success ? "True" : "False")});
}
void BrindelAnalyticsManager::DispatchTOSEvent(const std::string& dialog, const std::string& details) {
    Send(C::TosDialog, {dialog, details});
}
void BrindelAnalyticsManager::DispatchEmailSubmitEvent(const std::string& email) { Send(C::EnterEmail, {email}); }
void BrindelAnalyticsManager::DispatchAppRegionRestrictedEvent(const std::string& region) {
    Send(C::RegionRestricted, {region});
}
void BrindelAnalyticsManager::DispatchForceReloadEvent(double durationBackgrounded) {
    Send(C::ForceReload, {durationBackgrounded});
}
void BrindelAnalyticsManager::DispatchSocketConnectionEvent(bool reconnect, float time) {
    // Both outcomes share one row, and the first argument tells them apart. The time keeps its
    // place whichever word is sent.
    Send(C::SocketConnection, {Text(reconnect ? "socket_reconnect" : "socket_disconnect"), time});
}

// Reads the device once, so both figures come from the same reading, and sends each as text with
// its unit attached.
void BrindelAnalyticsManager::DispatchLowMemoryEvent() {
    const Platform::DeviceInfo device = Platform::DeviceInfo::Current();
    // Goes from megabytes to bytes at 1024 times 1024, then to billions of bytes. For 512 MB that
    // is 536,870,912 bytes, or about 0.537. The product is worked out in double and narrowed to
    // float only at the end.
    const float allocatedGb = static_cast<float>(static_cast<double>(device.appMemoryMb) * 1024.0 * 1024.0 * 1e-9);
    // Scales the megabytes by 0.001 alone, so 4096 MB comes out as 4.096.
    const float systemGb = static_cast<float>(device.totalMemoryMb * 0.001);
    Send(C::LowMemory, {ParameterText(allocatedGb) + "GB", ParameterText(systemGb) + "GB"});
}

void BrindelAnalyticsManager::DispatchSWWErrorEvent(const std::string& location, const std::string& errorMsg) {
    Send(C::SwwError, {location, errorMsg});
}
void BrindelAnalyticsManager::DispatchBackendAPIEvent(const std::string& apiCall, bool success,
                                                      const std::string& errorMsg) {
    // The flag is passed as a bool, not as text, and the error message is passed on success as
    // well, so its place in the list stays filled.
    Send(C::BackendApiCall, {apiCall, success, errorMsg});
}
void BrindelAnalyticsManager::DispatchFacebookAPIEvent(const std::string& apiCall, bool success,
                                                       const std::string& errorMsg) {
    // Takes its arguments in the same order as the backend report but uses its own row, so the two
    // kinds of call stay distinct.
    Send(C::FacebookApiCall, {apiCall, success, errorMsg});
}
void BrindelAnalyticsManager::DispatchUIActionEvent(const std::string& uiName, const std::string& action,
                                                    const std::string& machineName) {
    Send(C::UiAction, {uiName, action, machineName});
}
void BrindelAnalyticsManager::DispatchUIActionEventVIPButton(const std::string& action, const std::string& location,
                                                             bool state) {
    // Turns the flag into the word that is reported, so true gives "level_up" and false gives
    // "normal".
    Send(C::UiActionVipButton, {action, location, Text(state ? "level_up" : "normal")});
}
void BrindelAnalyticsManager::DispatchSecondaryBonusStatusEvent() { Send(C::SecondaryBonusState, {}); }

// Games.

void BrindelAnalyticsManager::DispatchLoadStartEvent(const std::string& machineName) {
    Send(C::LoadingStart, {machineName});
}
void BrindelAnalyticsManager::DispatchLoadEndEvent(const std::string& machineName) {
    Send(C::LoadingEnd, {machineName});
    // Runs after the routed event. If Send throws, the error reaches the caller and this
    // attribution event is not sent.
    DispatchAdjustGameOpenEvent();
}
void BrindelAnalyticsManager::DispatchMachineLoadEvent(const std::string& machineName) {
    Send(C::MachineLoad, {machineName});
}
void BrindelAnalyticsManager::DispatchMachinePlayEvent(const std::string& machineName, const std::string& playType,
                                                       const std::string& coinsBet, const std::string& gameInstance) {
    Send(C::MachinePlay, {machineName, playType, coinsBet, gameInstance});
}
void BrindelAnalyticsManager::DispatchMachineResultsEvent(const std::string& machineName, const std::string& playType,
                                                          const std::string& coinsBet,
                                                          const std::string& gameInstance) {
    // Takes the same four values in the same order as the play report, and only the row differs. A
    // change to the order in one should be weighed against the other.
    Send(C::MachineResults, {machineName, playType, coinsBet, gameInstance});
}
void BrindelAnalyticsManager::DispatchRoundStartEvent(const std::string& roundId, const std::string& creditValue,
                                                      const std::string& machineName,
                                                      const std::string& gameInstance) {
    Send(C::RoundStart, {roundId, creditValue, machineName, gameInstance});
}
void BrindelAnalyticsManager::DispatchRoundEndEvent(int roundId, const std::string& winAmount, float betAmount,
                                                    float extraSpinsCoins, const std::string& totalSpins,
                                                    const std::string& paidSpins, const std::string& fullCard,
                                                    const std::string& kestros, const std::string& freeSpinsAwarded,
                                                    const std::string& machineName,
                                                    const std::string& gameInstance) {
    // The second value is the total stake: a bet of 100 with 25 coins of extra spins sends 125,
    // and the 25 also goes out alone as the fourth value. The order is not that of the parameters:
    // free, paid and total spins follow one another here, while the method takes total and paid
    // first and the free ones later. The round id is made into text, the form in which the other
    // round reports pass it.
    Send(C::RoundEnd, {std::to_string(roundId), betAmount + extraSpinsCoins, winAmount, extraSpinsCoins,
                       freeSpinsAwarded, paidSpins, totalSpins, fullCard, kestros, machineName, gameInstance});
}
void BrindelAnalyticsManager::DispatchCurrencySpendEvent(const std::string& item, const std::string& currencyName,
                                                         const std::string& quantity, const std::string& roundId,
                                                         const std::string& machineName,
                                                         const std::string& gameInstance) {
    // The item spent on stands where the currency-add reports put their source, and there are no
    // loyalty points at the end.
    Send(C::CurrencySpend, {item, currencyName, quantity, roundId, machineName, gameInstance});
}
void BrindelAnalyticsManager::DispatchOutOfCoinsEvent(const std::string& machineName) {
    Send(C::OutOfCoins, {machineName});
}

// Chips, boosters and rewards.

void BrindelAnalyticsManager::DispatchCurrencyAddEvent(const std::string& source, const std::string& currencyName,
                                                       const std::string& quantity, const std::string& roundId,
                                                       const std::string& machineName,
                                                       const std::string& gameInstance,
                                                       const std::string& loyaltyPoints) {
    // Quantity and loyalty points stay as the caller's text. Nothing here parses them, so their
    // format is the caller's responsibility.
    Send(C::CurrencyAdd, {source, currencyName, quantity, roundId, machineName, gameInstance, loyaltyPoints});
}
void BrindelAnalyticsManager::DispatchCurrencyAddEventSecondaryBonus(const std::string& source,
                                                                     const std::string& currencyName,
                                                                     const std::string& quantity,
                                                                     const std::string& time) {
    // Only the time is converted on the way; the other three values go out as given.
    Send(C::CurrencyAddSecondaryBonus, {source, currencyName, quantity, NextSecondaryBonusText(time)});
}
void BrindelAnalyticsManager::DispatchCurrencyAddEventDailyWheel(
    const std::string& source, const std::string& currencyName, const std::string& quantity,
    const std::string& roundId, const std::string& machineName, const std::string& wheelCoins,
    const std::string& returnCoins, const std::string& wheelType, const std::string& loyaltyPoints) {
    // The first five values match those of the plain currency-add report. From the sixth on they
    // differ: wheelCoins stands where that report has gameInstance, and loyaltyPoints moves from
    // seventh to ninth place. The rows of the two reports are therefore not interchangeable.
    Send(C::CurrencyAddDailyWheel,
         {source, currencyName, quantity, roundId, machineName, wheelCoins, returnCoins, wheelType, loyaltyPoints});
}
void BrindelAnalyticsManager::DispatchCurrencyAddEventCampaign(const std::string& campaignName,
                                                               const std::string& currencyName, int quantity,
                                                               const std::string& src, const std::string& medium,
                                                               const std::string& pid, const std::string& spid,
                                                               const std::string& source) {
    // The quantity arrives as an int here and is widened, while the other reports with a currency
    // name pass it as text. The campaign's name takes the first place and source goes last.
    Send(C::CurrencyAddCampaign, {campaignName, currencyName, Int(quantity), src, medium, pid, spid, source});
}
void BrindelAnalyticsManager::DispatchCurrencyAddLeaderboardWin(int amount, const std::string& machineName) {
    // Carries just the amount and the machine, with no currency name among the arguments.
    Send(C::CurrencyAddLeaderboardWin, {Int(amount), machineName});
}
void BrindelAnalyticsManager::DispatchBoosterAddEvent(const std::string& boosterName, const std::string& boosterType,
                                                      const std::string& source, int duration, int value) {
    Send(C::BoosterAdd, {boosterName, boosterType, source, Int(duration), Int(value)});
}
void BrindelAnalyticsManager::DispatchBoosterAddEventCampaign(const std::string& boosterName,
                                                              const std::string& boosterType,
                                                              const std::string& source, int duration, int value,
                                                              const std::string& blob, const std::string& crmId,
                                                              const std::string& campaignSrc) {
    // The first five values are those of the plain booster report in the same order, and the
    // campaign's three are added after them. Adding a value before the sixth place would shift the
    // campaign values.
    Send(C::BoosterAddCampaign, {boosterName, boosterType, source, Int(duration), Int(value), blob, crmId, campaignSrc});
}
void BrindelAnalyticsManager::DispatchLeaderboardWinCollect(const std::string& eventId, const std::string& position,
                                                            const std::string& winAmount, const std::string& game,
                                                            const std::string& tournamentId) {
    // Position and win amount are text from the caller and are not checked to be numbers.
    Send(C::TournamentWin, {eventId, position, winAmount, game, tournamentId});
}
void BrindelAnalyticsManager::DispatchLoyaltyTierUnlockedEvent(const std::string& loyaltyTierName) {
    Send(C::LoyaltyTierUnlocked, {loyaltyTierName});
}

// Store and purchases.

void BrindelAnalyticsManager::DispatchStoreOpenEvent(const std::string& storeName, const std::string& source,
                                                     const std::string& roundId,
                                                     const std::string& designated_icon) {
    Send(C::StoreOpen, {storeName, source, roundId, designated_icon});
    // Calls the overload without parameters, which is the attribution report, so this is not
    // recursion. It follows the routed event, and an error thrown there keeps it from running.
    DispatchStoreOpenEvent();
}
void BrindelAnalyticsManager::DispatchStoreClosedEvent(const std::string& roundId) { Send(C::StoreExit, {roundId}); }
void BrindelAnalyticsManager::DispatchStoreInitializedSuccessEvent(const std::string& numberOfItems,
                                                                   const std::string& listOfIds) {
    Send(C::StoreInitializedSuccess, {numberOfItems, listOfIds});
}
void BrindelAnalyticsManager::DispatchStoreInitializedFailEvent(const std::string& errorReason) {
    Send(C::StoreInitializedFailure, {errorReason});
}
void BrindelAnalyticsManager::DispatchSDKLoadingEvent(const std::string& sdkName, bool success,
                                                      const std::string& errorMsg) {
    // The argument is const, so the change of case is made on a copy.
    std::string lower = sdkName;
    // Makes the name independent of how a caller spells it: "Adjust" and "ADJUST" both become
    // "adjust". The lambda takes an unsigned char because std::tolower has undefined behaviour for
    // negative values other than EOF, which plain char can produce for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Send(C::SdkInitialized, {lower, success, errorMsg});
}
void BrindelAnalyticsManager::DispatchPurchaseInitializedSuccessEvent(const std::string& itemName,
                                                                      const std::string& price,
                                                                      const std::string& loyaltyPoints,
                                                                      const std::string& persistentSaleName,
                                                                      const std::string& boosters) {
    Send(C::PurchaseInitializedSuccess, {itemName, price, loyaltyPoints, persistentSaleName, boosters});
}
void BrindelAnalyticsManager::DispatchPurchaseInitializedFailEvent(const std::string& errorReason,
                                                                   const std::string& loyaltyPoints,
                                                                   const std::string& persistentSaleName) {
    // There is no item name or price on this path, so the reason takes the first place and
    // loyaltyPoints the second, where the success report has the price.
    Send(C::PurchaseInitializedFailure, {errorReason, loyaltyPoints, persistentSaleName});
}
void BrindelAnalyticsManager::DispatchPurchaseFailedEvent(const std::string& itemName, const std::string& SKUprice,
                                                          const std::string& Coins,
                                                          const std::string& isoCurrencyCode,
                                                          const std::string& error, const std::string& loyaltyPoints,
                                                          const std::string& persistentSaleName,
                                                          const std::string& boosters) {
    // The error stands fifth, between the currency code and the loyalty points.
    Send(C::PurchaseFailure,
         {itemName, SKUprice, Coins, isoCurrencyCode, error, loyaltyPoints, persistentSaleName, boosters});
}
void BrindelAnalyticsManager::DispatchPurchaseCancelledEvent(const std::string& itemName,
                                                             const std::string& SKUprice, const std::string& Coins,
                                                             const std::string& ISOCurrencyCode,
                                                             const std::string& loyaltyPoints,
                                                             const std::string& persistentSaleName,
                                                             const std::string& boosters) {
    // Follows the failure report but has no error value, so loyaltyPoints is fifth here and sixth
    // there. Reusing one row for both would put the later values under the wrong keys.
    Send(C::PurchaseCancelled, {itemName, SKUprice, Coins, ISOCurrencyCode, loyaltyPoints, persistentSaleName, boosters});
}

// Reports one purchase three times: as revenue to Leanplum, as revenue to Adjust, and then as a
// routed catalogue event with the details. The steps run in that order with no error handling
// between them, so an exception from one stops those after it while the earlier ones have already
// gone out.
void BrindelAnalyticsManager::DispatchPurchaseEvent(const std::string& sku, const std::string& price,
                                                    const std::string& coinQuantity, bool firstPurchase,
                                                    const std::string& localCurrencyAmount,
                                                    const PurchaseStoreResponse& storeResponses,
                                                    const std::string& transactionID,
                                                    const std::string& localCurrencySymbol,
                                                    const std::string& loyaltyPoints, const std::string& packageName,
                                                    const std::string& persistenSaleName,
                                                    const std::string& boosters) {
    Ostrel::Analytics::RewardedItems items;
    // The text "5000" gives 5000 coins. Text that does not parse gives 0, so a malformed quantity
    // does not stop the revenue from being reported. The 64-bit type leaves room for amounts
    // beyond 2,147,483,647.
    items.AddCurrency("coins", Ostrel::Text::InvariantParse::Integer<std::int64_t>(coinQuantity).value_or(0));
    // Filled once and shared by the two revenue calls below, so both providers get the same
    // transaction id, receipt and signature.
    Ostrel::Analytics::PurchaseReceiptInfo receipt;
    receipt.TransactionId = transactionID;
    receipt.Receipt = storeResponses.Receipt;
    receipt.ReceiptSignature = storeResponses.Signature;
    // Worked out once from the price text so that both providers are given the same amount.
    const float cost = RevenueCost(price);
    // The provider list holds one name, so this call is meant for Leanplum alone. Revenue takes
    // two calls because the attribution token belongs only to the one for Adjust. Items and
    // receipt are passed as pointers to locals, which end with this method.
    analyticsManager_->SendInAppPurchaseEvent(1, sku, cost, "USD", &items, &receipt,
                                              std::vector<std::string>{MARKETING_PROVIDER});
    const bool amazon = Ostrel::Core::AppInfo::IsAmazonPlatform();
    // Chooses one of four tokens from two questions, first purchase or not and Amazon or not. A
    // first purchase on an Amazon build takes ADJUST_AMAZON_FIRST_PURCHASE, and a later one
    // elsewhere takes ADJUST_PURCHASE. A first purchase is sent under its own token alone, not
    // under the ordinary one as well.
    const char* tokenName = firstPurchase ? (amazon ? BrindelAnalyticsEvent::ADJUST_AMAZON_FIRST_PURCHASE
                                                    : BrindelAnalyticsEvent::ADJUST_FIRST_PURCHASE)
                                          : (amazon ? BrindelAnalyticsEvent::ADJUST_AMAZON_PURCHASE
                                                    : BrindelAnalyticsEvent::ADJUST_PURCHASE);
    // Without its own token the revenue goes under the configured default revenue token.
    const std::string token = AttributionTokens::Resolve(tokenName).value_or("");
    // Repeats the same sale for Adjust with the token added. Keep the cost, currency and items
    // equal to those of the first call, or the two services will disagree about the revenue.
    analyticsManager_->SendInAppPurchaseEvent(1, sku, cost, "USD", &items, &receipt,
                                              std::vector<std::string>{ATTRIBUTION_PROVIDER}, token);
    (void)packageName;
    // The twelve values are matched by position, so the fixed texts in sixth and tenth place have
    // to stay: without the sixth, transactionID would slide from seventh to sixth and everything
    // after it would shift. Price and coinQuantity go out as the caller's text here, not as the
    // parsed numbers used for revenue. The receipt and its signature are left out.
    Send(C::PurchaseSuccess, {sku, price, coinQuantity, firstPurchase, localCurrencyAmount, Text(""), transactionID,
                              localCurrencySymbol, loyaltyPoints, Text(""), persistenSaleName, boosters});
}

void BrindelAnalyticsManager::DispatchPurchaseInterruptedEvent() { Send(C::PurchaseInterrupted, {}); }
void BrindelAnalyticsManager::DispatchPurchaseCollectSuccessEvent(const std::string& itemName,
                                                                  const std::string& price, int credits) {
    // The credits are an int and are widened, while the price stays as text.
    Send(C::PurchaseCollectSuccess, {itemName, price, Int(credits)});
}

// Adverts and the rest.

void BrindelAnalyticsManager::DispatchAdDisplayEvent(const std::string& adSource, const std::string& adType,
                                                     int adLength, const std::string& rewardType,
                                                     const std::string& rewardAmount) {
    Send(C::AdDisplay, {adSource, adType, Int(adLength), rewardType, rewardAmount});
}
void BrindelAnalyticsManager::DispatchSupportEmailEvent(const std::string&) {
    const auto user = PlayerDataSource::Current();
    // Both arms are written as ExtValue so that the conditional has one type. Without a player the
    // argument is still present but holds a default value, unlike the graph report, which then
    // passes no arguments.
    Send(C::SupportEmail, {user ? ExtValue(user->Email) : ExtValue()});
}
// The player's age is taken at the moment of the call, so this should be called when the wheel
// unlocks and not later.
void BrindelAnalyticsManager::DispatchDailyWheelUnlockedEvent() { Send(C::DailyWheelUnlocked, {DaysSinceCreation()}); }
void BrindelAnalyticsManager::DispatchSecondaryBonusUnlockedEvent() {
    // Uses the same age calculation as the daily wheel, so the two unlock reports can be compared.
    Send(C::SecondaryBonusUnlocked, {DaysSinceCreation()});
}
void BrindelAnalyticsManager::DispatchDailyChallengeEvent(
    const std::string& ob1, const std::string& ob2, const std::string& ob3, const std::string& cohort,
    const std::string& diff1, const std::string& diff2, const std::string& diff3, const std::string& rate1,
    const std::string& rate2, const std::string& rate3, const std::string& timestamp, const std::string& goal1mach,
    const std::string& goal2mach, const std::string& goal3mach, const std::string& challengeid) {
    // Fifteen strings in a fixed order: three goals, the cohort, three difficulties, three
    // ratings, the timestamp, three machines and the challenge id. Counting from one, goal 2 is
    // made up of values 2, 6, 9 and 13. All share one type, so a swap between groups compiles
    // without complaint.
    Send(C::DailyChallenge, {ob1, ob2, ob3, cohort, diff1, diff2, diff3, rate1, rate2, rate3, timestamp, goal1mach,
                             goal2mach, goal3mach, challengeid});
}
void BrindelAnalyticsManager::DispatchOneChallengeCompleteEvent(const std::string& goalText,
                                                                const std::string& difficulty,
                                                                const std::string& rating,
                                                                const std::string& timestamp,
                                                                const std::string& cohort,
                                                                const std::string& goalMach,
                                                                const std::string& challengeid) {
    // Describes a single goal, so each group of the daily report shrinks to one value. The order
    // is different too: the cohort comes after the timestamp here, and before the difficulties
    // there.
    Send(C::SingleChallengeComplete, {goalText, difficulty, rating, timestamp, cohort, goalMach, challengeid});
}
void BrindelAnalyticsManager::DispatchAllChallengesCompleteEvent(const std::string& reward,
                                                                 const std::string& timeLeft,
                                                                 const std::string& cohort,
                                                                 const std::string& challengeid) {
    // Covers the whole set, so it carries the reward and the time left but no details of the
    // goals. The challenge id comes last, as in the other two challenge reports.
    Send(C::AllChallengesComplete, {reward, timeLeft, cohort, challengeid});
}

} // namespace Morrowgate::KestroCasino::Analytics
