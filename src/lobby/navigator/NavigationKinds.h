#pragma once
// The sizes and kinds of the main row's buttons. The server names them in text; a text matches
// a value when it equals the value's name without regard to letter case.
#include <optional>
#include <string_view>

namespace Morrowgate::KestroCasino {

enum class ButtonSize { small = 0, medium = 1, large = 2 };

enum class ButtonType { spotlightGames = 0, favoriteGames = 1, lobby = 2, sale = 3, game = 4, event = 5 };

std::string_view ToString(ButtonSize size);
std::string_view ToString(ButtonType type);
// The value the text names in any letter case, or nothing.
std::optional<ButtonSize> ParseButtonSize(std::string_view text);
std::optional<ButtonType> ParseButtonType(std::string_view text);

} // namespace Morrowgate::KestroCasino
