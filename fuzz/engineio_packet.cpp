// One WebSocket text frame through the Engine.IO readers: the packet decoder and, for an open
// packet, the handshake reader. A decoded packet encodes back to the same frame.
#include "FuzzSupport.h"
#include "platform/net/EngineIoPacket.h"

using namespace Platform::Net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view frame = Fuzz::Text(data, size);
    auto packet = DecodeEngineIoPacket(frame);
    if (!packet) return 0;
    Fuzz::Check(EncodeEngineIoPacket(*packet) == frame, "an Engine.IO packet does not encode back to its frame");
    if (packet->Type != EngineIoPacketType::Open) return 0;
    const EngineIoPingBounds bounds;
    auto open = DecodeEngineIoOpen(packet->Data, bounds);
    if (!open) return 0;
    Fuzz::Check(!open->Sid.empty(), "an open packet was taken without a session id");
    for (auto value : {open->PingInterval, open->PingTimeout})
        Fuzz::Check(value >= bounds.Min && value <= bounds.Max, "an open packet was taken with a ping value out of bounds");
    Fuzz::Check(!open->MaxPayload || *open->MaxPayload > 0, "an open packet was taken with a maxPayload below 1");
    return 0;
}
