// The SDK stand-ins' settings files (social network, help centre, ad mediation), which the
// program reads from its data folder. None raises; a refusal says why; a text that is accepted
// is an object within the outside-JSON limits.
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"
#include "platform/sdk/AdMediationScript.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "platform/sdk/HelpCentreScript.h"

namespace {

template <class Script>
void Read(std::string_view text, const char* name) {
    std::string error;
    try {
        const auto script = Script::FromJsonText(text, error);
        if (!script) {
            Fuzz::Check(!error.empty(), std::string(name) + " refused a text without saying why");
            return;
        }
        const auto document = Platform::Json::TryParse(text);
        Fuzz::Check(document && document->is_object(), std::string(name) + " accepted a text the limits refuse");
    } catch (const std::exception& failure) {
        Fuzz::Fault(std::string(name) + " raised: " + failure.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Platform::Log::SetDefaultSinkEnabled(false), true);
    (void)quiet;
    const std::string_view text = Fuzz::Text(data, size);
    Read<Platform::Sdk::FacebookSdkScript>(text, "the social SDK settings");
    Read<Platform::Sdk::HelpCentreScript>(text, "the help-centre settings");
    Read<Platform::Sdk::AdMediationScript>(text, "the ad mediation settings");
    return 0;
}
