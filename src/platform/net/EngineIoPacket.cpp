#include "platform/net/EngineIoPacket.h"

#include <nlohmann/json.hpp>

namespace Platform::Net {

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

std::optional<std::int64_t> PositiveWhole(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    auto value = it->get<std::int64_t>();
    if (value <= 0) return std::nullopt;
    return value;
}

} // namespace

std::optional<EngineIoOpen> DecodeEngineIoOpen(std::string_view data) {
    auto json = nlohmann::json::parse(data, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto sid = json.find("sid");
    if (sid == json.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty())
        return std::nullopt;
    auto interval = PositiveWhole(json, "pingInterval");
    auto timeout = PositiveWhole(json, "pingTimeout");
    if (!interval || !timeout) return std::nullopt;
    EngineIoOpen open;
    open.Sid = sid->get<std::string>();
    open.PingInterval = std::chrono::milliseconds(*interval);
    open.PingTimeout = std::chrono::milliseconds(*timeout);
    open.MaxPayload = PositiveWhole(json, "maxPayload");
    return open;
}

} // namespace Platform::Net
