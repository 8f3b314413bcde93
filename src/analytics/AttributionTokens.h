#pragma once
// The attribution event tokens of the deployment: six lower-case letters or digits each, issued
// by the app's attribution account, so they are settings, not code. They come from the built-in
// resource "AttributionTokens" (an object of token name to token). Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace Morrowgate::KestroCasino::Analytics {

class AttributionTokens {
public:
    // The token set under `name` (a BrindelAnalyticsEvent::ADJUST_... name), or none when the
    // resource lacks it or holds something that is not a token; the caller sends nothing then.
    static std::optional<std::string> Resolve(std::string_view name);
    // A token as the attribution service issues them.
    static bool IsToken(std::string_view text);
};

} // namespace Morrowgate::KestroCasino::Analytics
