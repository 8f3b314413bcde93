#pragma once
// What the profile dialog checks of a nickname the player typed before it goes to the server:
// at most 20 characters of well-formed UTF-8 without control characters. Plain functions.
#include <cstddef>
#include <string_view>

namespace NicknameText {

inline constexpr std::size_t kMaxCharacters = 20;

// Characters (code points) of UTF-8 text; a malformed byte counts as one.
std::size_t CharacterCount(std::string_view text);
// Well-formed UTF-8, no C0 or C1 control character or DEL, at most kMaxCharacters.
bool IsSendable(std::string_view text);

} // namespace NicknameText
