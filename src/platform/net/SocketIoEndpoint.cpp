/*
 * Turns a server URL and the client options into the host, port and request target of the
 * WebSocket handshake. MakeSocketIoEndpoint cuts the scheme, the authority and the port off the
 * URL in that order and gives up with an empty result at the first part it cannot use. The target
 * is then built from the options alone, with query names and values passed through
 * EscapeQueryComponent. LogName works from a finished endpoint and needs no URL.
 */
#include "platform/net/SocketIoEndpoint.h"

#include <charconv>

namespace Platform::Net {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Adds a slash at either end where it is missing: "socket.io" becomes "/socket.io/", and an empty
// path becomes "/".
std::string RequestPath(const std::string& path) {
    std::string result = path.empty() || path[0] != '/' ? "/" + path : path;
    if (result.back() != '/') result += '/';
    return result;
}

} // namespace

std::string EscapeQueryComponent(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, because a negative char would give a negative index into hex. A space
    // (0x20) becomes "%20".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SocketIoEndpoint::LogName() const {
    std::string host = Host.find(':') != std::string::npos ? "[" + Host + "]" : Host;
    auto query = Target.find('?');
    return std::string(Secure ? "wss://" : "ws://") + host + ":" + std::to_string(Port) +
           Target.substr(0, query);
}

std::optional<SocketIoEndpoint> MakeSocketIoEndpoint(std::string_view url, const SocketIoOptions& options) {
    SocketIoEndpoint endpoint;
    std::size_t skip = 0;
    if (StartsWithNoCase(url, "https://")) {
        endpoint.Secure = true, skip = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        skip = 7;
    } else if (StartsWithNoCase(url, "wss://")) {
        endpoint.Secure = true, skip = 6;
    } else if (StartsWithNoCase(url, "ws://")) {
        skip = 5;
    } else {
        return std::nullopt;
    }
    std::string_view rest = url.substr(skip);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // With user data in front of '@', the colon search below would take the user name for the
    // host.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority[0] == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // For "[::1]:8443" close is 4, which gives the host "::1" and the port "8443".
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else {
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    endpoint.Host = std::string(host);
    endpoint.Port = endpoint.Secure ? 443 : 80;
    if (!port.empty()) {
        unsigned value = 0;
        // The number must use up the whole port text: "80a" stops early and is refused. "host:"
        // leaves the port empty and keeps the scheme's default.
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return std::nullopt;
        endpoint.Port = static_cast<std::uint16_t>(value);
    }

    endpoint.Target = RequestPath(options.Path) + "?EIO=" +
                      (options.Protocol == SocketIoProtocol::EngineIo3 ? "3" : "4") +
                      "&transport=websocket";
    for (const auto& [name, value] : options.Query)
        endpoint.Target += "&" + EscapeQueryComponent(name) + "=" + EscapeQueryComponent(value);
    return endpoint;
}

} // namespace Platform::Net
