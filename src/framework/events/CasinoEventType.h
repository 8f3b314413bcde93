#pragma once
// The casino layer's event keys. Six names also stand in BrindelEventType; on the bus they are
// the same keys, because only the names travel.
#include <array>
#include <string_view>

// X(name) for every value, in declaration order.
#define KESTRO_CASINO_EVENT_TYPES(X) \
    X(FB_LOGIN_CHANGED) \
    X(FB_INIT_COMPLETE_ATTEMPT) \
    X(FB_CONNECT_ATTEMPT) \
    X(FB_LOGIN_SUCCESS) \
    X(FB_LOGIN_FAIL) \
    X(USER_PROFILE_PIC_LOADED) \
    X(INTRO_ANIMATION_COMPLETE) \
    X(BALANCE_UPDATED) \
    X(NAVIGATION_BACK) \
    X(NAVIGATION_HOME) \
    X(WEBVIEW_OPENED) \
    X(WEBVIEW_CLOSED) \
    X(SUBMENU_OPENED) \
    X(BACK_BUTTON_LOCKED) \
    X(BACK_BUTTON_UNLOCKED) \
    X(OPEN_GAME_LIST) \
    X(LOAD_GAME_REQUEST) \
    X(INITIAL_MACHINE_ICONS_LOADED) \
    X(REMAINING_MACHINE_ICONS_LOADED) \
    X(FTUE_ASSETS_LOADED) \
    X(MAIN_LOBBY_MACHINE_ICONS_LOADED) \
    X(OPEN_FAVORITES) \
    X(EDIT_MODE_TOGGLE) \
    X(FAVORITE_GAME_TOGGLED) \
    X(IN_FAVORITES) \
    X(VAULT_OPEN) \
    X(VAULT_CLOSE) \
    X(VAULT_DEEPLINK) \
    X(REMOVE_SALE_NAV_BUTTON) \
    X(RESET_NAV_HOME_BUTTON_STACK) \
    X(VIP_DEEPLINK) \
    X(VIP_OPEN) \
    X(VIP_CLOSE)

enum class CasinoEventType {
#define KESTRO_EVENT_VALUE(name) name,
    KESTRO_CASINO_EVENT_TYPES(KESTRO_EVENT_VALUE)
#undef KESTRO_EVENT_VALUE
};

inline constexpr std::array<std::string_view, 33> CasinoEventTypeNames{
#define KESTRO_EVENT_NAME(name) #name,
    KESTRO_CASINO_EVENT_TYPES(KESTRO_EVENT_NAME)
#undef KESTRO_EVENT_NAME
};

// The key text of a value.
constexpr std::string_view ToString(CasinoEventType type) {
    return CasinoEventTypeNames[static_cast<size_t>(type)];
}
