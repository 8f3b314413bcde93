/*
 * Translates button sizes and types to and from their text names through two constant tables.
 * ToString and the parse functions share these tables, so each name is written once and both
 * directions agree. Output uses the exact spelling of the table, while parsing ignores case.
 */
#include "lobby/navigator/NavigationKinds.h"

#include <array>
#include <utility>

#include "framework/text/CaseInsensitive.h"

namespace Morrowgate::KestroCasino {
namespace {

constexpr std::array<std::pair<ButtonSize, std::string_view>, 3> kSizes{
    {{ButtonSize::small, "small"}, {ButtonSize::medium, "medium"}, {ButtonSize::large, "large"}}};
// The count must match the entries: a larger one would add a pair with an empty name, which an
// empty text could then match.
constexpr std::array<std::pair<ButtonType, std::string_view>, 6> kTypes{{{ButtonType::spotlightGames, "spotlightGames"},
                                                                         {ButtonType::favoriteGames, "favoriteGames"},
                                                                         {ButtonType::lobby, "lobby"},
                                                                         {ButtonType::sale, "sale"},
                                                                         {ButtonType::game, "game"},
                                                                         {ButtonType::event, "event"}}};

// A value missing from the table gives an empty view. The names are string literals, so the
// returned view stays valid for the whole run.
template <class Table, class Value>
std::string_view NameOf(const Table& table, Value value) {
    for (const auto& [v, name] : table)
        if (v == value) return name;
    return {};
}

// Returns the first entry whose name matches: "MEDIUM" gives ButtonSize::medium, and an unknown
// word such as "huge" gives no value, leaving the fallback to the caller.
template <class Table>
auto Parse(const Table& table, std::string_view text) -> std::optional<typename Table::value_type::first_type> {
    for (const auto& [v, name] : table)
        if (Ostrel::Text::CaseInsensitive::Equals(name, text)) return v;
    return std::nullopt;
}

} // namespace

std::string_view ToString(ButtonSize size) { return NameOf(kSizes, size); }
std::string_view ToString(ButtonType type) { return NameOf(kTypes, type); }
std::optional<ButtonSize> ParseButtonSize(std::string_view text) { return Parse(kSizes, text); }
std::optional<ButtonType> ParseButtonType(std::string_view text) { return Parse(kTypes, text); }

} // namespace Morrowgate::KestroCasino
