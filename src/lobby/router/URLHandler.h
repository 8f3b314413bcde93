#pragma once
// The deep-link and marketing router: turns link addresses, news-item actions and marketing
// payloads into app actions (buy a package, claim a campaign, show a marketing popup, launch a
// game, open a sub-lobby, the favourites, the spotlight, the vault or the VIP dialog).
//
// Everything a link carries is outside input. Links are decoded pair by pair and rewritten as
// one JSON object by the JSON writer, so their text never adds members; a purchase must name a
// package of the store's own catalogue and a launch a game of the catalogue; a link's title and
// body show as plain text. Link payloads wait in a bounded queue until marketing processing is
// allowed, a player is signed in and the lobby has loaded, then run one after another. An action
// that waits for its dialog holds only on that dialog, and every such hold ends: when that dialog
// closes or is gone, when the dialog or the store could not open, or when a claim gets no answer
// within CLAIM_ANSWER_LIMIT_SECONDS.
//
// Main thread only: link activations, news taps, events, server callbacks and the routines.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/core/SceneSingleton.h"
#include "framework/json/Record.h"
#include "lobby/DeepLinkRouterLink.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"
#include "server/api/CampaignAPI.h"
#include "server/api/StoreRecords.h"

namespace Ostrel::Events {
class IEvent;
}
namespace Platform {
class GameObject;
}
class KBDialog;
namespace Morrowgate::KestroCasino {
class WebGameHost;
}

class URLHandler : public Morrowgate::KestroCasino::SceneSingleton<URLHandler>,
                   public Morrowgate::KestroCasino::DeepLinkRouterLink {
public:
    using StoreBooster = Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StoreBooster;
    using ClaimCampaignResponse = Ostrel::GameHub::GameService::CampaignAPI::ClaimCampaignResponse;

    static constexpr const char* LAUNCH_ACTION = "launchgame";
    static constexpr const char* CAMPAIGN_ACTION = "campaign";
    static constexpr const char* STORE_ACTION = "store";
    static constexpr const char* PURCHASE_SKU_ACTION = "purchaseSKU";
    static constexpr const char* POPUP_ACTION = "popup";
    static constexpr const char* PUSH_ACTION = "push";
    static constexpr const char* PIGGY_BANK_ACTION = "piggybank";
    static constexpr const char* DAILY_CHALLENGE_ACTION = "dailychallenge";
    static constexpr const char* LOYALTY_REWARDS_ACTION = "loyaltyrewards";
    static constexpr const char* BOOSTER_STORE_ACTION = "boosterstore";
    static constexpr const char* VIP_STORE_ACTION = "vipstore";
    static constexpr const char* LEADERBOARD_ACTION = "leaderboard";
    static constexpr const char* OPEN_LOBBY_ACTION = "openlobby";
    static constexpr const char* FAVORITES = "favorites";
    static constexpr const char* SPOTLIGHT = "spotlight";
    static constexpr const char* VAULT_ACTION = "vault";
    static constexpr const char* VALID_CAMPAIGN_RESPONSE = "ok";
    static constexpr const char* PN_SOURCE = "PN";
    static constexpr const char* IAM_SOURCE = "IAM";
    static constexpr const char* DEEPLINK_SOURCE = "DEEPLINK";
    static constexpr const char* PIGGY_BANK_BOOSTER_TYPE = "piggy_bank_bonus_contribution";
    static constexpr const char* SECONDARY_BONUS_BOOSTER_TYPE = "secondary_bonus_minus_time";
    static constexpr const char* XP_BONUS_BOOSTER_TYPE = "xp_bonus_percent";

    // Payloads beyond this many waiting are dropped with a log line.
    static constexpr size_t MAX_QUEUED_PAYLOADS = 16;
    // How long a campaign claim may go unanswered before the queue moves on.
    static constexpr double CLAIM_ANSWER_LIMIT_SECONDS = 30;

    struct PurchaseJSON {
        std::optional<std::string> action, sku;
        static constexpr auto Members() {
            using Ostrel::Json::Field;
            return std::tuple{Field("action", &PurchaseJSON::action), Field("sku", &PurchaseJSON::sku)};
        }
    };
    struct CampaignJSON {
        std::optional<std::string> action, id;
        std::string src = "-", medium = "-", pid = "-", spid = "-", source = "-";
        static constexpr auto Members() {
            using Ostrel::Json::Field;
            using R = CampaignJSON;
            return std::tuple{Field("action", &R::action), Field("id", &R::id),         Field("src", &R::src),
                              Field("medium", &R::medium), Field("pid", &R::pid),       Field("spid", &R::spid),
                              Field("source", &R::source)};
        }
    };
    struct PopupJSON {
        std::optional<std::string> action, secondary, title, body;
        static constexpr auto Members() {
            using Ostrel::Json::Field;
            using R = PopupJSON;
            return std::tuple{Field("action", &R::action), Field("secondary", &R::secondary), Field("title", &R::title),
                              Field("body", &R::body)};
        }
    };
    struct LaunchGameJSON {
        std::optional<std::string> action, name;
        static constexpr auto Members() {
            using Ostrel::Json::Field;
            return std::tuple{Field("action", &LaunchGameJSON::action), Field("name", &LaunchGameJSON::name)};
        }
    };
    struct OpenLobbyJson {
        std::optional<std::string> action, name;
        static constexpr auto Members() {
            using Ostrel::Json::Field;
            return std::tuple{Field("action", &OpenLobbyJson::action), Field("name", &OpenLobbyJson::name)};
        }
    };

    // Scene references; null: the registered web game host and the navigator's viewport.
    Morrowgate::KestroCasino::WebGameHost* webviewHelper = nullptr;
    Platform::GameObject* viewport = nullptr;

    bool holdAction = false;
    bool allowLinkProcessing = false;
    bool isIAMShowing = false;
    std::vector<StoreBooster> campaignBoosterList;
    static inline std::string currentCampaignPayload;
    // Chips of the last claimed campaign, for reading; each campaign's dialog releases its own.
    static inline int64_t campaignCoins = 0;

    // Link addresses: normalised to one JSON object and queued; others are dropped with a log line.
    void SpecializedDeeplinkHandler(const std::string& payload) override;
    void HandleWebglDeeplink(const std::string& deeplink) { SpecializedDeeplinkHandler(deeplink); }
    // Marketing messages: JSON text (which must be an object) or a text map.
    void HandleURL(const std::string& serializedPayload, const std::string& source, double waitDuration);
    void HandleURL(const std::map<std::string, std::string>& deserializedPayload, const std::string& source);
    // False when the payload was not queued (the queue is full).
    bool AddToQueue(const std::string& payload, const std::string& source, double waitDuration);
    // A news item's action, run at once beside the queue.
    void HandlePayloadDirect(const std::string& payload) override;
    void HandleRewardLink(const std::string&) {}

    // The payload JSON of an address, or nothing for an address that carries none.
    static std::optional<std::string> NormaliseDeeplink(const std::string& address);
    // Each query pair (and each leaf of a "deeplinking" JSON value) as one text member, decoded
    // first; nothing when the deeplinking value is not JSON.
    static std::optional<std::string> ConvertWebDeeplinkToJSON(const std::string& payload);
    static std::string ConvertMobileDeeplinkToJSON(const std::string& payload);

    // The campaign's reward text; the boosters it names are appended to campaignBoosterList.
    std::string GetDialogBody(const ClaimCampaignResponse::Campaign& campaign);
    std::string GetBoosterStringById(const std::string& boosterId);
    static std::string ProcessDuration(int64_t minutes);
    static std::string GetBoosterTypeString(const std::optional<std::string>& type);

    size_t QueuedCount() const { return messageQueue.size(); }
    bool IsRunning() const { return runningRoutine.IsRunning(); }
    // Signed in, lobby loaded and processing allowed.
    bool MayProcessLinks() const;

    void OnPopupClosed(const Ostrel::Events::IEvent& event);
    void OnAllowMarketingEvents(const Ostrel::Events::IEvent& event);
    void OnIAMShowing(const Ostrel::Events::IEvent& event);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // One action's wait for the dialog it opened (or the claim it sent).
    struct Hold {
        const KBDialog* dialog = nullptr;
        Platform::Weak<Platform::GameObject> object;
        bool waitingForDialog = false;
        bool released = false;
        // Runs once when the hold ends, however it ends.
        std::function<void()> onRelease;
        void Release();
    };
    using HoldPtr = std::shared_ptr<Hold>;
    struct QueuedPayload {
        std::string payload;
        double waitDuration = 0;
    };

    Platform::Routine RunQueuedRoutines();
    Platform::Routine HandlePayloadsWithMultipleActions(std::string payload, double waitDuration);
    Platform::Routine RunDirectPayload(std::string payload);

    void PurchaseFromMarketingLink(const std::string& payload);
    Platform::Routine LaunchCampaign(std::string payload);
    Platform::Routine DisplayPopup(std::string payload);
    Platform::Routine LaunchGame(std::string payload);
    Platform::Routine OpenLobby(std::string payload);
    void OpenSpotlight();
    void CheckIfLobbyHomeEventNeeded();
    bool IsWebviewActive() const;

    void OnClaimCampaignSuccess(const HoldPtr& hold, const std::string& payload,
                                const std::optional<ClaimCampaignResponse>& response);
    void OnClaimCampaignFailure(const HoldPtr& hold, const std::string& errorMessage);
    // Holds on the dialog just made; a dialog that was not made ends the hold at once.
    void HoldOn(const HoldPtr& hold, Platform::GameObject* dialog);
    // A hold that a dialog's close can find from now on.
    HoldPtr NewHold();
    // Waits until the hold ends; a hold still waiting for its dialog to be made is given up
    // after the limit (its dialog, made later, is still followed).
    Platform::Routine WaitForHold(HoldPtr hold, double answerLimitSeconds = 0);
    void UpdateHoldFlag();

    std::deque<QueuedPayload> messageQueue;
    Platform::RoutineHandle runningRoutine;
    std::vector<HoldPtr> holds_;
    std::vector<Platform::RoutineHandle> directRoutines_;
    bool listening_ = false;
};
