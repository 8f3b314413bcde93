/*
 * Translates between list kinds and their texts through one table indexed by the enum's numeric
 * value, so both directions agree.
 */
#include "lobby/catalogue/LobbyType.h"

#include <array>

namespace CommonValues {

namespace {
// The order must follow the enum: index 8 holds "new" for new_.
constexpr std::array<std::string_view, 11> Names{"notapplicable", "table",       "slots", "featured",
                                                 "kestro",        "instantwin",  "sports", "limitedtime",
                                                 "new",           "popular",     "hot"};
}

std::string_view ToString(LobbyType type) {
    auto index = static_cast<size_t>(type);
    return index < Names.size() ? Names[index] : std::string_view{};
}

std::optional<LobbyType> ParseLobbyType(std::string_view name) {
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<LobbyType>(i);
    return std::nullopt;
}

} // namespace CommonValues
