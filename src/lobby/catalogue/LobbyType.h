#pragma once
// The kinds of game list. A list's Type text is the name of one of these values, compared
// exactly ("Slots" names none).
#include <optional>
#include <string_view>

namespace CommonValues {

enum class LobbyType {
    notapplicable = 0,
    table = 1,
    slots = 2,
    featured = 3,
    kestro = 4,
    instantwin = 5,
    sports = 6,
    limitedtime = 7,
    new_ = 8,
    popular = 9,
    hot = 10,
};

// The value's name: "slots", "new", ...
std::string_view ToString(LobbyType type);
// The value named exactly by the text, or nothing.
std::optional<LobbyType> ParseLobbyType(std::string_view name);

} // namespace CommonValues
