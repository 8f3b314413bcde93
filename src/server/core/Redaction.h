#pragma once
// Session secrets never reach a log line or a failure text: the session hash travels as the
// query parameter "hash" (and "hashid" on the live socket) and as the body member "hash"; a
// caller that knows further secrets (a token, the cached user id) names them too. Every place
// that hides secrets uses this one scrub.
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::GameHub {

// The text as it reads with each session value and each occurrence of a named secret replaced
// by "<redacted>". One forward pass: a replacement is never searched again, so a secret that is
// part of the marker (or of another secret) cannot make it loop. Empty secrets are ignored; where
// two secrets start at one place the longer is hidden.
std::string RedactSecrets(std::string_view text, const std::vector<std::string_view>& secrets = {});

} // namespace Ostrel::GameHub
