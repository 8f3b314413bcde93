/*
 * Writes and reads the text form of one packet, and builds event packets for sending. The decoder
 * moves a single position through the text and recognises each optional field by its first
 * character, so the fields must stand in the order in which the encoder writes them. An absent
 * field leaves the packet's default in place. The finished packet must still pass DataFits, which
 * checks the data against the type.
 */
#include "platform/net/SocketIoPacket.h"

#include "platform/json/OutsideJson.h"

namespace Platform::Net {

namespace {

bool IsBinary(SocketIoPacketType type) {
    return type == SocketIoPacketType::BinaryEvent || type == SocketIoPacketType::BinaryAck;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits; empty on overflow past 2^53 (JSON-safe ids) or no digits.
std::optional<std::uint64_t> ReadNumber(std::string_view text, std::size_t& pos) {
    std::size_t start = pos;
    std::uint64_t value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        value = value * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        // Tested after each digit: a value of at most 2^53, times ten plus nine, still fits 64
        // bits, so the sum cannot wrap before the test.
        if (value > (std::uint64_t{1} << 53)) return std::nullopt;
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

// Runs last in decoding, so that a caller can read the event name at index 0 without checking
// again. ConnectError takes any data or none.
bool DataFits(const SocketIoPacket& packet) {
    const auto& data = packet.Data;
    switch (packet.Type) {
    case SocketIoPacketType::Connect:
        return !data || data->is_object();
    case SocketIoPacketType::Disconnect:
        return !data;
    case SocketIoPacketType::Event:
    case SocketIoPacketType::BinaryEvent:
        return data && data->is_array() && !data->empty() && (*data)[0].is_string();
    case SocketIoPacketType::Ack:
    case SocketIoPacketType::BinaryAck:
        return packet.AckId && data && data->is_array();
    case SocketIoPacketType::ConnectError:
        return true;
    }
    return false;
}

} // namespace

std::string EncodeSocketIoPacket(const SocketIoPacket& packet) {
    // The enum values are the digits on the wire; renumbering them would change the protocol.
    std::string text(1, static_cast<char>('0' + static_cast<int>(packet.Type)));
    if (IsBinary(packet.Type)) text += std::to_string(packet.Attachments) + "-";
    if (!packet.Namespace.empty() && packet.Namespace != "/") text += packet.Namespace + ",";
    if (packet.AckId) text += std::to_string(*packet.AckId);
    if (packet.Data) text += packet.Data->dump();
    return text;
}

std::optional<SocketIoPacket> DecodeSocketIoPacket(std::string_view text) {
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    SocketIoPacket packet;
    packet.Type = static_cast<SocketIoPacketType>(text[0] - '0');
    std::size_t pos = 1;

    if (IsBinary(packet.Type)) {
        auto count = ReadNumber(text, pos);
        if (!count || pos >= text.size() || text[pos] != '-' || *count > 1000) return std::nullopt;
        packet.Attachments = static_cast<unsigned>(*count);
        ++pos;
    }
    // Without a comma the namespace runs to the end of the text: "0/chat" connects to "/chat" and
    // has no data.
    if (pos < text.size() && text[pos] == '/') {
        auto comma = text.find(',', pos);
        std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        packet.Namespace = std::string(text.substr(pos, end - pos));
        pos = comma == std::string_view::npos ? end : comma + 1;
    }
    // In 27["hi",1] the 2 is the type, 7 the ack id and the rest the data.
    if (pos < text.size() && IsDigit(text[pos])) {
        packet.AckId = ReadNumber(text, pos);
        if (!packet.AckId) return std::nullopt;
    }
    if (pos < text.size()) {
        auto json = Json::TryParse(text.substr(pos));
        if (!json) return std::nullopt;
        packet.Data = std::move(*json);
    }
    if (!DataFits(packet)) return std::nullopt;
    return packet;
}

// An array is spread into separate arguments: "move" with [1,2] gives ["move",1,2]. Null adds
// nothing, and any other value becomes the one argument.
SocketIoPacket MakeSocketIoEvent(const std::string& name, const nlohmann::json& args) {
    SocketIoPacket packet;
    packet.Type = SocketIoPacketType::Event;
    nlohmann::json data = nlohmann::json::array({name});
    if (args.is_array()) {
        for (const auto& arg : args) data.push_back(arg);
    } else if (!args.is_null()) {
        data.push_back(args);
    }
    packet.Data = std::move(data);
    return packet;
}

} // namespace Platform::Net
