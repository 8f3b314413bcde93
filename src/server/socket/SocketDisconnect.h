#pragma once
// How the live socket reads a disconnect: the payload of a server disconnect message and the
// reason of the client's own disconnect. Pure functions; any thread.
#include <string>
#include <string_view>

namespace Morrowgate::KestroCasino::SocketDisconnect {

inline constexpr std::string_view kOtherDeviceReason = "connection from another device";

enum class PayloadKind {
    NoSocketId,  // no "socketId" in the text: a lost connection
    Undecodable, // mentions "socketId" but is not a disconnect message: ignored
    OtherDevice, // the session ended because the account connected from another device
    OtherReason, // a disconnect message with any other reason: a lost connection
};

PayloadKind Classify(const std::string& payloadText);

// True for the client's disconnect reasons after which it does not reconnect by itself.
bool EndsWithoutReconnection(std::string_view reason);

} // namespace Morrowgate::KestroCasino::SocketDisconnect
