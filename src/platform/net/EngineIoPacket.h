#pragma once
// Engine.IO text packets as they travel in WebSocket text frames (protocol 3 and 4 share this
// form): one type digit followed by the data. Pure functions; callable from any thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Net {

enum class EngineIoPacketType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EngineIoPacket {
    EngineIoPacketType Type = EngineIoPacketType::Noop;
    std::string Data;

    bool operator==(const EngineIoPacket&) const = default;
};

// The handshake values the server sends in its open packet.
struct EngineIoOpen {
    std::string Sid;
    std::chrono::milliseconds PingInterval{0};
    std::chrono::milliseconds PingTimeout{0};
    std::optional<std::int64_t> MaxPayload; // protocol 4 only

    bool operator==(const EngineIoOpen&) const = default;
};

std::string EncodeEngineIoPacket(const EngineIoPacket& packet);

// Empty when the frame is empty or does not start with a known type digit.
std::optional<EngineIoPacket> DecodeEngineIoPacket(std::string_view frame);

// Empty unless the data is a JSON object with a non-empty "sid" and positive whole-number
// "pingInterval" and "pingTimeout"; "maxPayload" is kept when it is a positive whole number.
std::optional<EngineIoOpen> DecodeEngineIoOpen(std::string_view data);

} // namespace Platform::Net
