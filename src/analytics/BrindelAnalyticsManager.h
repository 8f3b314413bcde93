#pragma once
// The game's analytics facade, as the dialogs use it: each operation sends one analytics event.
// The analytics area implements it and registers its instance; until one is registered the
// dialogs send nothing (and say so once in the log). Main thread only.
#include <map>
#include <string>

namespace Morrowgate::KestroCasino {

class BrindelAnalyticsManager {
public:
    virtual ~BrindelAnalyticsManager() = default;

    // The registered facade, or null (logged the first time).
    static BrindelAnalyticsManager* Instance();
    // Not owned; null unregisters.
    static void Register(BrindelAnalyticsManager* facade);

    // "fin_api_call": a game-hub call under its label ("config_groups", "piggy_bank"), whether it
    // succeeded and its failure text.
    virtual void DispatchBackendAPIEvent(const std::string& apiCall, bool success, const std::string& errorMsg) = 0;
    // Links the analytics identity to the signed-in player ("UserID" = the profile's id).
    virtual void SetIdentityLink(const std::map<std::string, std::string>& identity) = 0;
    // The session-expired reload offered after the given seconds away.
    virtual void DispatchForceReloadEvent(double secondsAway) = 0;
    // "sww_error": where a generic error showed ("machine" or "lobby") and its message.
    virtual void DispatchSWWErrorEvent(const std::string& location, const std::string& errorMsg) = 0;
    // "region_apprestricted".
    virtual void DispatchAppRegionRestrictedEvent(const std::string& region) = 0;
    // "currency_add" for a campaign grant.
    virtual void DispatchCurrencyAddEventCampaign(const std::string& campaignName, const std::string& currencyName,
                                                  int quantity, const std::string& src, const std::string& medium,
                                                  const std::string& pid, const std::string& spid,
                                                  const std::string& source) = 0;
    // "booster_add".
    virtual void DispatchBoosterAddEvent(const std::string& boosterName, const std::string& boosterType,
                                         const std::string& source, int duration, int value) = 0;
    // "booster_add" for a campaign grant; blob is the whole campaign payload.
    virtual void DispatchBoosterAddEventCampaign(const std::string& boosterName, const std::string& boosterType,
                                                 const std::string& source, int duration, int value,
                                                 const std::string& blob, const std::string& crmId,
                                                 const std::string& campaignSrc) = 0;
    // "socket_connection": "socket_reconnect" or "socket_disconnect" and the seconds the
    // connection was away.
    virtual void DispatchSocketConnectionEvent(bool reconnected, float seconds) = 0;

    // The sign-in reports. A facade without them sends nothing for these.
    // "fb_api_call": a social-network SDK call under its label ("InitializeFacebook",
    // "/me/?fields=email"), whether it succeeded and the SDK's error text.
    virtual void DispatchFacebookAPIEvent(const std::string& apiCall, bool success, const std::string& errorMsg) {
        (void)apiCall, (void)success, (void)errorMsg;
    }
    // "app_load": the app's first screen is up, this many real seconds after the start.
    virtual void DispatchAppLoadEvent(double secondsSinceStart) { (void)secondsSinceStart; }
    // "login_screen_load": the title screen finished opening.
    virtual void DispatchLoginScreenLoadEvent() {}

    // "tos": the terms dialog showed ("tos") with the terms version.
    virtual void DispatchTOSEvent(const std::string& dialog, const std::string& details) { (void)dialog, (void)details; }
    // "ui_action": a control was used ("tos", "accepted", machine "-").
    virtual void DispatchUIActionEvent(const std::string& uiName, const std::string& action,
                                       const std::string& machineName) {
        (void)uiName, (void)action, (void)machineName;
    }

    // The app load has been reported (once per process).
    bool loadedOnce = false;
};

} // namespace Morrowgate::KestroCasino
