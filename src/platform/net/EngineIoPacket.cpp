/*
 * Turns Engine.IO packets into text frames and back, and reads the JSON handshake carried by the
 * open packet. An open frame goes through DecodeEngineIoPacket first and its data then through
 * DecodeEngineIoOpen. Nothing here keeps state; input that does not fit comes back as an empty
 * optional.
 */
#include "platform/net/EngineIoPacket.h"

#include <algorithm>

#include "platform/json/OutsideJson.h"

namespace Platform::Net {

// A Message packet with the data "hi" becomes "4hi", since Message has the value 4.
std::string EncodeEngineIoPacket(const EngineIoPacket& packet) {
    std::string frame(1, static_cast<char>('0' + static_cast<int>(packet.Type)));
    frame += packet.Data;
    return frame;
}

std::optional<EngineIoPacket> DecodeEngineIoPacket(std::string_view frame) {
    if (frame.empty() || frame[0] < '0' || frame[0] > '6') return std::nullopt;
    return EngineIoPacket{static_cast<EngineIoPacketType>(frame[0] - '0'), std::string(frame.substr(1))};
}

namespace {

// An unsigned value too large for int64 turns negative in the conversion and is refused like any
// other; 1000.0 is refused too, being a JSON float.
std::optional<std::int64_t> PositiveWhole(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    auto value = it->get<std::int64_t>();
    if (value <= 0) return std::nullopt;
    return value;
}

// Any number, held within the bounds; compared as a double so that no value can overflow.
std::optional<std::chrono::milliseconds> HeartbeatTime(const nlohmann::json& object, const char* name,
                                                       const EngineIoPingBounds& bounds) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    const double value = it->get<double>();
    const auto min = static_cast<double>(bounds.Min.count()), max = static_cast<double>(bounds.Max.count());
    // With the default bounds 25000 stays, 5 becomes 1000 and 1e300 becomes 600000. The clamp
    // comes before the cast because a double outside int64's range must not be converted.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(value, min, max)));
}

} // namespace

std::optional<EngineIoOpen> DecodeEngineIoOpen(std::string_view data, EngineIoPingBounds bounds) {
    auto parsed = Json::TryParse(data);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& json = *parsed;
    auto sid = json.find("sid");
    if (sid == json.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty())
        return std::nullopt;
    auto interval = HeartbeatTime(json, "pingInterval", bounds);
    auto timeout = HeartbeatTime(json, "pingTimeout", bounds);
    if (!interval || !timeout) return std::nullopt;
    EngineIoOpen open;
    open.Sid = sid->get<std::string>();
    open.PingInterval = *interval;
    open.PingTimeout = *timeout;
    open.MaxPayload = PositiveWhole(json, "maxPayload");
    return open;
}

} // namespace Platform::Net
