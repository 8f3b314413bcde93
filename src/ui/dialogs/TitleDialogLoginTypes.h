/*
 * Declares the modes and their conversion to and from text. Parsing can fail with nullopt, while
 * naming always gives a string.
 */
#pragma once
// The title dialog's start modes (TitleDialog::LoginTypes).
#include <optional>
#include <string_view>

enum class TitleDialogLoginTypes {
    AutoLoginAsGuest = 0,
    AutoLoginAsFBUser = 1,
    AutoLoginAsAppleUser = 2,
    ShowLoginChoice = 3,
    HideLoginChoice = 4,
};

std::string_view ToString(TitleDialogLoginTypes type);
std::optional<TitleDialogLoginTypes> ParseTitleDialogLoginType(std::string_view text);
