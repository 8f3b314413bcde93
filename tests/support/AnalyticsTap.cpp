#include "support/AnalyticsTap.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "analytics/QuillmereAnalyticsPlugin.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/LeanplumSdk.h"
#include "platform/sdk/NativeClassBridge.h"
#include "platform/storage/AppData.h"

namespace TestSupport {
namespace {

using Json = nlohmann::ordered_json;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Platform::Sdk::AdjustSdk;
using Platform::Sdk::LeanplumSdk;
using Platform::Sdk::NativeClassBridge;

// Null becomes an empty field, and a string is taken as it is because dump() would put quotes
// round it. Other values use their JSON text, so 5 gives "5" and true gives "true".
std::string TextOf(const Json& value) {
    if (value.is_null()) return "";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

} // namespace

AnalyticsTap::AnalyticsTap() : previousAppData_(Platform::AppData::Path()) {
    Platform::AppData::SetPath(folder_.Path());
    LeanplumSdk::Reset();
    AdjustSdk::Reset();
    NativeClassBridge::Reset();
    auto* object = Platform::GameObject::Create("QuillmereAnalyticsPlugin");
    auto* plugin = object->AddComponent<Ostrel::Plugins::QuillmereAnalyticsPlugin>();
    plugin->gameId = "g-1";
    plugin->appId = "a-1";
    plugin->token = "t-1";
    plugin->Init();
    BrindelAnalyticsManager::ResetInstance();
    BrindelAnalyticsManager::Instance();
    // Whatever start-up recorded is dropped here, so a test sees just its own events.
    Clear();
}

AnalyticsTap::~AnalyticsTap() {
    BrindelAnalyticsManager::ResetInstance();
    LeanplumSdk::Reset();
    AdjustSdk::Reset();
    NativeClassBridge::Reset();
    Platform::AppData::SetPath(previousAppData_);
}

std::vector<std::string> AnalyticsTap::Publisher() const {
    std::vector<std::string> lines;
    for (const auto& call : NativeClassBridge::Recorder().CallsNamed("logEvent")) {
        std::string line;
        for (std::size_t i = 0; i < call.args.size(); ++i) line += (i ? "|" : "") + TextOf(call.args[i]);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> AnalyticsTap::Leanplum() const {
    std::vector<std::string> lines;
    for (const auto& call : LeanplumSdk::Recorder().CallsNamed("track")) {
        std::string line = TextOf(call.args[0]);
        const Json& parameters = call.args[1];
        int n = 0;
        // ordered_json keeps insertion order, so the first three parameters are positional and
        // lose their keys. {a: 1, b: null, c: "x", d: 5} gives "|1||x|d=5".
        for (auto it = parameters.begin(); it != parameters.end(); ++it, ++n)
            line += n < 3 ? "|" + TextOf(it.value()) : "|" + it.key() + "=" + TextOf(it.value());
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> AnalyticsTap::Adjust() const {
    std::vector<std::string> lines;
    for (const auto& call : AdjustSdk::Recorder().CallsNamed("trackEvent")) {
        const Json& event = call.args[0];
        std::string line = TextOf(event["eventToken"]);
        for (const auto& pair : event["callbackParameters"]) line += "|" + TextOf(pair[0]) + "=" + TextOf(pair[1]);
        lines.push_back(line);
    }
    return lines;
}

// Names are grouped by service, publisher, Leanplum, then Adjust, so the result does not show the
// order of events across services.
std::vector<std::string> AnalyticsTap::Services() const {
    std::vector<std::string> names;
    for (const auto& call : NativeClassBridge::Recorder().CallsNamed("logEvent"))
        names.push_back("publisher:" + TextOf(call.args[0]));
    // Walking the whole record keeps "track" and "trackPurchase" calls in their relative order;
    // Leanplum() lists just the former.
    for (const auto& call : LeanplumSdk::Recorder().Calls())
        if (call.method == "track" || call.method == "trackPurchase")
            names.push_back("leanplum:" + TextOf(call.args[0]));
    for (const auto& call : AdjustSdk::Recorder().CallsNamed("trackEvent"))
        names.push_back("adjust:" + TextOf(call.args[0]["eventToken"]));
    return names;
}

void AnalyticsTap::Clear() {
    LeanplumSdk::Recorder().Clear();
    AdjustSdk::Recorder().Clear();
    NativeClassBridge::Recorder().Clear();
}

// Empty fields are kept: "a||b" gives "a", "", "b", and an empty line gives one empty field.
std::vector<std::string> AnalyticsTap::Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        fields.push_back(line.substr(from, bar - from));
    fields.push_back(line.substr(from));
    return fields;
}

} // namespace TestSupport
