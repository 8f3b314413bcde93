/*
 * Sorts disconnects by plain text tests, and decodes JSON only when the payload mentions a socket
 * id.
 */
#include "server/socket/SocketDisconnect.h"

#include "framework/json/JsonError.h"
#include "framework/json/JsonText.h"
#include "server/socket/SocketPushRecords.h"

namespace Morrowgate::KestroCasino::SocketDisconnect {

PayloadKind Classify(const std::string& payloadText) {
    // This test runs before any parsing, so even malformed text without the word counts as a lost
    // connection.
    if (payloadText.find("socketId") == std::string::npos) return PayloadKind::NoSocketId;
    try {
        auto message = Ostrel::Json::ReadOptional<SocketPush::SocketDCMessage>(payloadText);
        if (!message) return PayloadKind::Undecodable;
        // The reason must match exactly, including case; an absent one gives OtherReason.
        return message->Reason == kOtherDeviceReason ? PayloadKind::OtherDevice : PayloadKind::OtherReason;
    } catch (const Ostrel::Json::JsonError&) {
        return PayloadKind::Undecodable;
    }
}

bool EndsWithoutReconnection(std::string_view reason) {
    // Socket.IO reports these when either side closed the connection deliberately.
    return reason == "io server disconnect" || reason == "io client disconnect";
}

} // namespace Morrowgate::KestroCasino::SocketDisconnect
