// Link addresses from outside through the link router's normalisation and its payload records:
// an address gives no payload or one JSON object; a query-pair link gives an object of texts
// only; every action record reads the payload or refuses it with the JSON reader's error.
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/json/JsonError.h"
#include "framework/json/JsonText.h"
#include "lobby/router/URLHandler.h"

namespace {

template <class Record>
void Read(const std::string& payload) {
    try {
        (void)Ostrel::Json::Read<Record>(payload);
    } catch (const Ostrel::Json::JsonError&) {
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("a payload record raised something other than the JSON error: ") + error.what());
    }
}

void Normalise(const std::string& address) {
    std::optional<std::string> payload;
    try {
        payload = URLHandler::NormaliseDeeplink(address);
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("normalising a link raised: ") + error.what());
    }
    if (!payload) return;
    nlohmann::ordered_json document;
    try {
        document = nlohmann::ordered_json::parse(*payload);
    } catch (const std::exception& error) {
        Fuzz::Fault(std::string("a normalised link is not JSON: ") + error.what());
    }
    Fuzz::Check(document.is_object(), "a normalised link is not one object");
    const bool pairs = address.find("deeplinking=") != std::string::npos || address.find("deeplinking?") != std::string::npos;
    if (pairs)
        for (const auto& [name, value] : document.items())
            Fuzz::Check(value.is_string(), "a link of query pairs gave a member that is not text");
    Read<URLHandler::PurchaseJSON>(*payload);
    Read<URLHandler::CampaignJSON>(*payload);
    Read<URLHandler::PopupJSON>(*payload);
    Read<URLHandler::LaunchGameJSON>(*payload);
    Read<URLHandler::OpenLobbyJson>(*payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Normalise(std::string(Fuzz::Text(data, size)));
    return 0;
}
