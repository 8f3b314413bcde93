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

// The range the server's heartbeat times are held to before they reach a timer: a huge value
// would overflow the clock's counter, a tiny one would turn the heartbeat into a busy loop.
struct EngineIoPingBounds {
    std::chrono::milliseconds Min{1000};
    std::chrono::milliseconds Max{10 * 60 * 1000};
};

// Empty unless the data is a JSON object with a non-empty "sid" and numbers for "pingInterval"
// and "pingTimeout", which are held within the bounds; "maxPayload" is kept when it is a
// positive whole number.
std::optional<EngineIoOpen> DecodeEngineIoOpen(std::string_view data, EngineIoPingBounds bounds = {});

} // namespace Platform::Net
