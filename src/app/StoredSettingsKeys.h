#pragma once
// Every key of the app's local stored settings. Keys owned by lower areas (the framework's
// per-install key, the connection supervisor's session keys) are their constants, named again
// here so that the app and the areas above it use one vocabulary.
//
// | key                        | value                                  | written by                 | read by |
// | APP_BACKGROUND_START       | UTC time of the last focus change, "O" | application object         | application object |
// | CACHE_CLEAR_SAVED_INT      | last applied server cache-clear counter | application object (saved when the automatic check raises it) | application object |
// | ASSET_BUNDLE_DOWNLOAD_VERSION | icon download version               | catalogue's icon downloads | the same; deleted at a cache clear and when the catalogue starts |
// | ASSET_BUNDLE_CACHE_CLEAR_INT | integer                              | downloaded-art manager     | nobody |
// | PRIVACY_VERSION            | terms version accepted on this device  | terms dialog               | terms check (default 0) |
// | CACHED_USERID_QA/DEV/PROD  | Base64 of the encrypted cached user id | sign-in (saved)            | sign-in |
// | SIWA_NAME/EMAIL/ID/TOKEN   | Base64 of encrypted Apple sign-in fields | Apple sign-in preserver (saved) | title dialog; SIWA_ID's presence by the lobby controller; deleted by the settings dialog's log-out |
// | SESSION_END_TIME, SOCKET_SESSION_ID | UTC time "O"; socket session id | connection supervisor     | connection supervisor |
// | SPOTLIGHT_ACCESSED, SPOTLIGHT_STATUS | UTC time "O" (older builds: local time, general pattern); 0 or 1 | spotlight | spotlight, catalogue |
// | WelcomeCampaignClaimed(userId) | integer                            | VIP dialog                 | VIP dialog (presence) |
// | RVA_WATCHED_TOTAL          | integer                                | advert policy              | advert policy (presence) |
// | SHOW_ATT                   | text                                   | nobody                     | analytics facade |
// | OSTREL_UNIQUE_DEVICE_KEY   | per-install key                        | framework app helpers      | the same |
#include <string>

#include "framework/core/FrameworkApp.h"
#include "server/connection/ConnectionHelper.h"

namespace Morrowgate::KestroCasino {

class StoredSettingsKeys {
public:
    StoredSettingsKeys() = delete;

    static constexpr const char* APP_BACKGROUND_START = "AppBackgroundStart";
    static constexpr const char* CACHE_CLEAR_SAVED_INT = ::ConnectionHelper::CACHE_CLEAR_SAVED_INT;
    static constexpr const char* ASSET_BUNDLE_DOWNLOAD_VERSION = "asset_bundle_download_version";
    static constexpr const char* ASSET_BUNDLE_CACHE_CLEAR_INT = "AssetBundleCacheClearInt";
    static constexpr const char* PRIVACY_VERSION = "privacyVersion";
    static constexpr const char* CACHED_USERID_QA = "CachedUserIdQA";
    static constexpr const char* CACHED_USERID_DEV = "CachedUserIdDEV";
    static constexpr const char* CACHED_USERID_PROD = "CachedUserIdPROD";
    static constexpr const char* SIWA_NAME = "SIWA_NAME";
    static constexpr const char* SIWA_EMAIL = "SIWA_EMAIL";
    static constexpr const char* SIWA_ID = "SIWA_ID";
    static constexpr const char* SIWA_TOKEN = "SIWA_TOKEN";
    static constexpr const char* SESSION_END_TIME = ::ConnectionHelper::SOCKET_CONNECTION_KEY;
    static constexpr const char* SOCKET_SESSION_ID = ::ConnectionHelper::SAVED_SESSION_ID;
    static constexpr const char* SPOTLIGHT_ACCESSED = "SpotlightAccessed";
    static constexpr const char* SPOTLIGHT_STATUS = "SpotlightStatus";
    static constexpr const char* WELCOME_CAMPAIGN_CLAIMED_PREFIX = "welcomeCampaignClaimed_";
    static constexpr const char* RVA_WATCHED_TOTAL = "rvaWatchedTotal";
    static constexpr const char* SHOW_ATT = "show_att";
    static constexpr const char* OSTREL_UNIQUE_DEVICE_KEY = Ostrel::Core::FrameworkApp::OSTREL_APP_KEY;

    static std::string WelcomeCampaignClaimed(const std::string& userId) { return WELCOME_CAMPAIGN_CLAIMED_PREFIX + userId; }
};

} // namespace Morrowgate::KestroCasino
