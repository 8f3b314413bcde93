#pragma once
// socket.io packets carried in Engine.IO message packets: type digit, attachment count for the
// binary kinds ("<n>-"), namespace ("/name," unless the main one), ack id, then JSON data.
// The same text form serves socket.io 2 (over Engine.IO 3) and socket.io 3+ (over Engine.IO 4);
// they differ only in what the data holds. Pure functions; callable from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform::Net {

enum class SocketIoPacketType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6,
};

struct SocketIoPacket {
    SocketIoPacketType Type = SocketIoPacketType::Event;
    std::string Namespace = "/";
    std::optional<std::uint64_t> AckId;
    std::optional<nlohmann::json> Data;
    unsigned Attachments = 0; // binary kinds only

    bool operator==(const SocketIoPacket&) const = default;
};

std::string EncodeSocketIoPacket(const SocketIoPacket& packet);

// Empty when the text is not a well-formed packet: unknown type, bad attachment count, bad ack
// id, data that is not JSON, or data of the wrong shape for the type (an event needs an array
// that starts with its name, an ack an array and an id, a disconnect no data).
std::optional<SocketIoPacket> DecodeSocketIoPacket(std::string_view text);

// An event packet for the main namespace: ["name", args...].
SocketIoPacket MakeSocketIoEvent(const std::string& name, const nlohmann::json& args);

} // namespace Platform::Net
