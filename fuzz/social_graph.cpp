// The social graph's answer as the SDK stand-in hands it to the wrapper, and the wrapper's
// reading of the e-mail in it. Neither raises; an accepted answer is an object within the
// outside-JSON limits, and an e-mail, when there is one, is a text that is not empty.
#include <exception>
#include <string>

#include "FuzzSupport.h"
#include "app/FacebookHandler.h"
#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"
#include "platform/sdk/FacebookSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (Platform::Log::SetDefaultSinkEnabled(false), true);
    (void)quiet;
    const std::string_view text = Fuzz::Text(data, size);
    for (int status : {200, 400}) {
        Platform::Net::HttpResponse response;
        response.statusCode = status;
        response.body = std::string(text);
        try {
            const auto result = Platform::Sdk::FacebookSdk::ReadGraphAnswer(response);
            if (status != 200) {
                Fuzz::Check(!result.Error.empty(), "a refused answer read as a success");
                continue;
            }
            if (!result.Error.empty()) continue;
            Fuzz::Check(result.ResultDictionary.is_object(), "an accepted answer that is no object");
            Fuzz::Check(Platform::Json::NestingDepth(text) <= Platform::Json::kMaxDepth,
                        "an answer deeper than the limits was accepted");
            const auto email = Morrowgate::KestroCasino::FacebookHandler::EmailFrom(result.ResultDictionary);
            if (email) {
                Fuzz::Check(!email->empty(), "an empty e-mail");
                const auto& member = result.ResultDictionary["email"];
                Fuzz::Check(member.is_string() && member.get<std::string>() == *email,
                            "the e-mail is not the answer's text");
            }
        } catch (const std::exception& error) {
            Fuzz::Fault(std::string("reading a graph answer raised: ") + error.what());
        }
    }
    return 0;
}
