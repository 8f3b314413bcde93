#pragma once
// The popup names. Each dialog class answers one of them; the numbers follow the names' order.
#include <optional>
#include <string_view>

namespace Morrowgate::KestroCasino {

// X(name) for every value, in declaration order (value 0 first).
#define KESTRO_DIALOG_NAMES(X) \
    X(UNDEFINED) \
    X(STORE) \
    X(SETTINGS) \
    X(PURCHASE_CONFIRM) \
    X(TITLE) \
    X(ERROR_GENERIC) \
    X(FTUE) \
    X(XP_DETAIL) \
    X(NOT_ENOUGH_CREDITS) \
    X(INPUT_BLOCKER) \
    X(MARKETING_GENERIC) \
    X(RVA_COLLECT) \
    X(LOST_CONNECTION) \
    X(FORCED_UPDATE) \
    X(LOGIN_TO_FB) \
    X(SESSION_ENDED) \
    X(REGION_BLOCK) \
    X(FACEBOOK_GUEST_LOGIN_CHECK) \
    X(GDPR_MARKETING_OPT_IN) \
    X(NEW_LOADING_SCREEN) \
    X(CTA_GENERIC) \
    X(TUTORIAL_EARLY_END) \
    X(LEADERBOARD_VICTORY_EVENT) \
    X(LEADERBOARD_VICTORY_GENERIC) \
    X(VIP_DIALOG) \
    X(LOYALTY_HELP) \
    X(LEADERBOARD_HELP) \
    X(PLAYER_PROFILE) \
    X(TOS_PP) \
    X(CASINO_DAILY_SPIN) \
    X(LEVEL_UP_MOMENT) \
    X(FAVORITES_HELP) \
    X(MAX_FAVORITES) \
    X(SPOTLIGHT) \
    X(LOBBY_FTUE) \
    X(VAULT_HELP) \
    X(VAULT_DIALOG) \
    X(VAULT_THRESHOLD_CHECK) \
    X(VIP_WELCOME) \
    X(EMAIL_INPUT) \
    X(PURCHASE_CONFIRM_BASIC)

enum class DialogName {
#define KESTRO_DIALOG_VALUE(name) name,
    KESTRO_DIALOG_NAMES(KESTRO_DIALOG_VALUE)
#undef KESTRO_DIALOG_VALUE
};

inline constexpr int kDialogNameCount = static_cast<int>(DialogName::PURCHASE_CONFIRM_BASIC) + 1;

// The name's text ("ERROR_GENERIC"); a value outside the enumeration gives its number.
std::string_view ToString(DialogName name);
// The value of a name's exact text; nothing for any other text.
std::optional<DialogName> DialogNameFromString(std::string_view text);

} // namespace Morrowgate::KestroCasino
