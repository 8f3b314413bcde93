/*
 * Holds one report as plain text fields, along with the fixed spellings used to name events, keys
 * and tokens. A caller builds an event from a name, fills the se fields it needs and hands it to
 * BrindelAnalyticsManager::DispatchEvent, which picks the receiving providers by comparing the
 * name's text. The event names and keys travel to the providers as written here, so changing a
 * value changes what is reported. The ADJUST_ names differ: they are lookup names, and the token
 * found under them is sent instead.
 */
#pragma once
// One report of the game's analytics facade: an event name and three text parameters, each "-"
// until set. `data` is carried but never sent. The class also holds the facade's vocabulary:
// event names, extension keys, server-call names, marketing triggers and attribution tokens.
// Plain values; main thread only like the facade.
#include <string>

namespace Morrowgate::KestroCasino::Analytics {

// Fields are public and unchecked; nothing here ties an event name to the meaning of its se
// fields.
class BrindelAnalyticsEvent {
public:
    // Leaves the name at "-", which matches no special case in DispatchEvent and would go out
    // under that name to the publisher and marketing providers.
    BrindelAnalyticsEvent() = default;
    // Explicit, so a bare string is not silently taken for an event; the se fields stay at "-".
    explicit BrindelAnalyticsEvent(std::string type) : eventName(std::move(type)) {}

    std::string eventName = "-";
    std::string se1 = "-";
    std::string se2 = "-";
    // DispatchEvent also tries to read this as a number for the cost of a currency spend; the
    // default "-" does not parse and counts as 0.
    std::string se3 = "-";
    std::string data = "-";

    // Event names.
    static constexpr const char* APP_LOADED_EVENT = "app_load";
    static constexpr const char* APP_LOAD_END_EVENT = "app_load_end";
    static constexpr const char* LOGIN_SCREEN_LOAD = "login_screen_load";
    static constexpr const char* LOGIN_ACTION_GUEST = "login_action_guest";
    static constexpr const char* LOGIN_ACTION_FB = "login_action_fb";
    static constexpr const char* LOGIN_ACTION_APPLE = "login_action_apple";
    static constexpr const char* GRAPH_DATA_EVENT = "graph_data";
    static constexpr const char* LOBBY_LOADED_EVENT = "lobby_load";
    // Same text as LOBBY_READY_TRIGGER. The route differs: an event passes through DispatchEvent
    // to two providers, a trigger goes to marketing alone.
    static constexpr const char* LOBBY_READY_EVENT = "lobby_ready";
    static constexpr const char* LOBBY_SCREEN = "lobby_screen";
    static constexpr const char* LOBBY_FTUE_EVENT = "lobby_ftue";
    static constexpr const char* GAMEPLAY_FTUE_EVENT = "gameplay_ftue";
    static constexpr const char* TUTORIAL_EVENT = "tutorial";
    static constexpr const char* FAVORITE_ADDED = "favorite_game_added";
    static constexpr const char* FAVORITE_REMOVED = "favorite_game_removed";
    static constexpr const char* ASSET_BUNDLE_LOADED = "asset_bundle_loaded";
    static constexpr const char* DAILY_BONUS_LOAD = "daily_bonus_load";
    static constexpr const char* ADVERT_ID_MIGRATE = "advert_id_migration";
    // The sent text is "show_dialog", so the constant's name cannot be used to search the reports.
    static constexpr const char* TOS_DIALOG = "show_dialog";
    static constexpr const char* ENTER_EMAIL = "enter_email";
    static constexpr const char* REGION_RESTRICTED_EVENT = "region_apprestricted";
    static constexpr const char* FORCE_RELOAD = "force_reload";
    static constexpr const char* SOCKET_CONNECTION = "socket_connection";
    static constexpr const char* LOW_MEMORY_EVENT = "low_memory";
    static constexpr const char* SWW_ERROR = "sww_error";
    // The names under "Server-call names" below belong to this event.
    static constexpr const char* BACKEND_API_CALL = "fin_api_call";
    static constexpr const char* FACEBOOK_API_CALL = "fb_api_call";
    static constexpr const char* UI_ACTION_EVENT = "ui_action";
    static constexpr const char* SECONDARY_COIN_BONUS = "sec_coin_bonus_state";
    static constexpr const char* LOADING_START_EVENT = "loading_start";
    static constexpr const char* LOADING_END_EVENT = "loading_end";
    static constexpr const char* MACHINE_LOAD = "machine_load";
    static constexpr const char* MACHINE_PLAY_EVENT = "machine_play";
    static constexpr const char* MACHINE_RESULTS_EVENT = "machine_results";
    static constexpr const char* ROUND_START_EVENT = "round_start";
    static constexpr const char* ROUND_END_EVENT = "round_end";
    // Split by DispatchEvent: marketing receives it as a virtual economy event with a numeric
    // cost, the publisher as an ordinary event.
    static constexpr const char* CURRENCY_SPEND_EVENT = "currency_spend";
    // Sent to the publisher and marketing in one call with the common data, so both receive the
    // same extension map.
    static constexpr const char* CURRENCY_ADD_EVENT = "currency_add";
    static constexpr const char* BOOSTER_ADD = "booster_add";
    static constexpr const char* OUT_OF_COINS = "out_of_coins";
    // Reported as "tournament_win", although the constant speaks of a leaderboard.
    static constexpr const char* LEADERBOARD_WIN_COLLECT = "tournament_win";
    static constexpr const char* LOYALTY_TIER_UNLOCKED = "loyalty_tier_unlocked";
    // Shares its text with KOCHAVA_STORE_OPEN below.
    static constexpr const char* STORE_OPEN_EVENT = "store_open";
    static constexpr const char* STORE_CLOSE_EVENT = "store_exit";
    static constexpr const char* STORE_INITIALIZED_SUCCESS_EVENT = "store_initialized_success";
    static constexpr const char* STORE_INITIALIZED_FAIL_EVENT = "store_initialized_failure";
    static constexpr const char* SDK_INITIALIZED = "sdk_initialized";
    static constexpr const char* PURCHASE_INITIALIZED_SUCCESS_EVENT = "purchase_initialized_success";
    static constexpr const char* PURCHASE_INITIALIZED_FAIL_EVENT = "purchase_initialized_failure";
    static constexpr const char* PURCHASE_FAILURE_EVENT = "purchase_failure";
    static constexpr const char* PURCHASE_CANCELLED_EVENT = "purchase_cancelled";
    // Goes to the publisher provider alone, and marketing data passed along with it is not used.
    // The sent text is "purchase_success".
    static constexpr const char* PURCHASE_EVENT = "purchase_success";
    static constexpr const char* PURCHASE_INTERRUPTED = "purchase_flow_interrupted";
    static constexpr const char* PURCHASE_COLLECT_EVENT = "purchase_collect_success";
    static constexpr const char* AD_DISPLAY_EVENT = "ad_display";
    // Sent by the manager's cache listeners with the reset reason in se1; publisher provider only.
    static constexpr const char* CACHE_CLEAR_EVENT = "cache_clear";
    static constexpr const char* SUPPORT_EMAIL_EVENT = "support_email";
    static constexpr const char* DAILY_WHEEL_UNLOCKED_EVENT = "daily_wheel_unlocked";
    static constexpr const char* SECONDARY_BONUS_UNLOCKED_EVENT = "secondary_bonus_unlocked";
    static constexpr const char* DAILY_CHALLENGE = "daily_challenge";
    static constexpr const char* SINGLE_DAILY_COMPLETE = "single_dc_complete";
    static constexpr const char* ALL_DAILY_COMPLETE = "all_dc_complete";
    static constexpr const char* PUSH_PERMISSION = "push_notification_permission";

    // Marketing triggers (Leanplum only).
    static constexpr const char* KESTRO_ROUND_END = "kestroRoundEnd";
    static constexpr const char* WIN_LESS_THAN_BET = "winLessThanBet";
    static constexpr const char* WIN_5X = "win5xBet";
    static constexpr const char* LOBBY_READY_TRIGGER = "lobby_ready";
    static constexpr const char* PN_IAM_PRESSED = "pn_iam_pressed";

    // Extension keys of the common and marketing data.
    static constexpr const char* EXT_COIN_BALANCE = "coin_balance";
    static constexpr const char* EXT_LEVEL = "level";
    // "-" unless the profile is a Facebook user. This key, the session, the player id and the
    // creation date are left out of the marketing data.
    static constexpr const char* EXT_SOCIAL_ID = "social_id";
    static constexpr const char* EXT_SESSION_ID = "session";
    static constexpr const char* EXT_PLAYER_ID = "player_id";
    // Whole seconds since 1970 as text, or "-" when the profile's date does not parse.
    static constexpr const char* EXT_CREATION_DATE = "pid_createat";
    static constexpr const char* EXT_NUMBER_OF_SESSIONS = "number_of_sessions";
    static constexpr const char* EXT_CONSECUTIVE_DAYS = "consecutive_days";
    // Cohorts joined by commas without spaces, such as "a,b"; empty text when the player has none.
    static constexpr const char* EXT_PLAYER_COHORT = "player_cohorts";
    // Unix seconds at the moment the common data is built, not when the event object was made.
    static constexpr const char* EXT_TS = "ts";
    static constexpr const char* EXT_LOYALTY_POINTS = "loyalty_points";
    static constexpr const char* EXT_APP_VERSION = "app_version_name";
    // "-" while no tier is loaded, "Green" when the loaded tier has an empty name.
    static constexpr const char* EXT_LOYALTY_TIER = "loyalty_tier";
    // AddPlayerPairs does not set this key or the next; they appear when the caller's extension
    // data holds them.
    static constexpr const char* EXT_STORE_TEMPLATE = "store_template";
    static constexpr const char* EXT_ITEM_LOYALTY_POINT = "item_loyalty_point";
    static constexpr const char* MKT_TOTAL_PURCHASE = "total_purchase";
    // Same text as EXT_LOYALTY_POINTS. The two do not meet, because AddPlayerPairs sets one or the
    // other depending on the audience.
    static constexpr const char* MKT_LOYALTY_POINTS = "loyalty_points";
    static constexpr const char* MKT_PIGGY_BALANCE = "piggy_balance";
    // Serves both as the local settings key that is read and as the extension key that is sent;
    // renaming it would also lose the stored value.
    static constexpr const char* SHOW_ATT = "show_att";

    // Server-call names of "fin_api_call".
    static constexpr const char* AUTH_API_CALL = "auth";
    static constexpr const char* ME_API_CALL = "me";
    static constexpr const char* CONFIG_GROUPS = "config_groups";
    static constexpr const char* USER_KEY_STORE = "user_key_store";
    static constexpr const char* OFFERS = "offers";
    static constexpr const char* LOYALTY_INFO = "loyalty_info";
    // Same text as EXT_LOYALTY_TIER, but here it names a server call, not an extension key.
    static constexpr const char* LOYALTY_TIER = "loyalty_tier";
    static constexpr const char* LOBBY_THEME = "lobby_theme";
    static constexpr const char* NAVIGATION = "navigation";
    static constexpr const char* EVENT_GAME_LIST = "event_game_list";
    static constexpr const char* LEADERBOARD_GAME_SPINS = "leaderboards_game_spins";
    static constexpr const char* PIGGY_BANK = "piggy_bank";
    static constexpr const char* EMAIL = "email";
    static constexpr const char* ICON_DATA = "icon_data";
    static constexpr const char* GAME_INFO = "game_info";
    static constexpr const char* ACTIVE_LEADERBOARDS = "active_leaderboards";
    static constexpr const char* ALL_LEADERBOARDS = "all_leaderboards";
    static constexpr const char* LEADERBOARD_GAMES = "leaderboard_games";

    // Names of an attribution service this game does not use, kept with the vocabulary.
    static constexpr const char* KOCHAVA_FIRST_PURCHASE = "first_purchase";
    static constexpr const char* KOCHAVA_STORE_OPEN = "store_open";
    static constexpr const char* KOCHAVA_GAME_OPEN = "game_open";
    static constexpr const char* KOCHAVA_LOGIN = "login";
    static constexpr const char* LEVEL_COMPLETE = "level_complete";

    // Names of the attribution event tokens, Google Play and Amazon builds. The tokens belong to
    // the deployment's attribution account: `AttributionTokens` looks them up by these names.
    static constexpr const char* ADJUST_AD_VIEW = "ADJUST_AD_VIEW";
    static constexpr const char* ADJUST_GAME_OPEN = "ADJUST_GAME_OPEN";
    static constexpr const char* ADJUST_LEVEL_UP = "ADJUST_LEVEL_UP";
    static constexpr const char* ADJUST_LOGIN = "ADJUST_LOGIN";
    static constexpr const char* ADJUST_FIRST_PURCHASE = "ADJUST_FIRST_PURCHASE";
    static constexpr const char* ADJUST_PURCHASE = "ADJUST_PURCHASE";
    static constexpr const char* ADJUST_STORE_OPEN = "ADJUST_STORE_OPEN";
    static constexpr const char* ADJUST_TUTORIAL_COMPLETE = "ADJUST_TUTORIAL_COMPLETE";
    // The Amazon half of the pairs; values equal the constant names, and the resource must use
    // exactly these keys.
    static constexpr const char* ADJUST_AMAZON_AD_VIEW = "ADJUST_AMAZON_AD_VIEW";
    static constexpr const char* ADJUST_AMAZON_GAME_OPEN = "ADJUST_AMAZON_GAME_OPEN";
    static constexpr const char* ADJUST_AMAZON_LEVEL_UP = "ADJUST_AMAZON_LEVEL_UP";
    static constexpr const char* ADJUST_AMAZON_LOGIN = "ADJUST_AMAZON_LOGIN";
    static constexpr const char* ADJUST_AMAZON_FIRST_PURCHASE = "ADJUST_AMAZON_FIRST_PURCHASE";
    static constexpr const char* ADJUST_AMAZON_PURCHASE = "ADJUST_AMAZON_PURCHASE";
    static constexpr const char* ADJUST_AMAZON_STORE_OPEN = "ADJUST_AMAZON_STORE_OPEN";
    static constexpr const char* ADJUST_AMAZON_TUTORIAL_COMPLETE = "ADJUST_AMAZON_TUTORIAL_COMPLETE";
};

} // namespace Morrowgate::KestroCasino::Analytics
