#pragma once
// The mail-address syntax check the platform offers: a plain address, local part "@" domain,
// with no display name, comment, quoting or white space. Plain function, any thread.
#include <string_view>

namespace Platform::Net::MailAddress {

// The longest address a mail system carries (path limit less the angle brackets).
inline constexpr std::size_t kMaxLength = 254;
inline constexpr std::size_t kMaxLocalPartLength = 64;
inline constexpr std::size_t kMaxLabelLength = 63;

// True for "name@host" and "first.last+tag@sub.host.example": the local part is dot-separated
// atoms of letters, digits and !#$%&'*+/=?^_`{|}~- (or UTF-8 beyond ASCII); the domain is
// dot-separated labels of letters, digits and hyphens (or UTF-8 beyond ASCII), no label starting
// or ending with a hyphen. "Ann <ann@host>", "ann@", "@host", "a..b@host" and anything with a
// control character are refused.
bool IsPlainAddress(std::string_view text);

} // namespace Platform::Net::MailAddress
