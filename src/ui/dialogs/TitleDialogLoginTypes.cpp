/*
 * Maps start modes to their names and back through one table, so both directions agree. A mode
 * left out of the table can't be parsed, and ToString gives it the fallback name.
 */
#include "ui/dialogs/TitleDialogLoginTypes.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<TitleDialogLoginTypes, std::string_view>, 5> kNames{{
    {TitleDialogLoginTypes::AutoLoginAsGuest, "AutoLoginAsGuest"},
    {TitleDialogLoginTypes::AutoLoginAsFBUser, "AutoLoginAsFBUser"},
    {TitleDialogLoginTypes::AutoLoginAsAppleUser, "AutoLoginAsAppleUser"},
    {TitleDialogLoginTypes::ShowLoginChoice, "ShowLoginChoice"},
    {TitleDialogLoginTypes::HideLoginChoice, "HideLoginChoice"},
}};

} // namespace

std::string_view ToString(TitleDialogLoginTypes type) {
    for (const auto& [value, name] : kNames)
        if (value == type) return name;
    // A value outside the table, such as one cast from 9, is named as the waiting mode.
    return "HideLoginChoice";
}

// The match is exact and case-sensitive: "showloginchoice" gives nullopt.
std::optional<TitleDialogLoginTypes> ParseTitleDialogLoginType(std::string_view text) {
    for (const auto& [value, name] : kNames)
        if (name == text) return value;
    return std::nullopt;
}
