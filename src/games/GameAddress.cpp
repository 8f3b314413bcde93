/*
 * Takes game page addresses apart and puts them back together, and writes the query pairs that
 * differ from one game provider to the next. A caller gets a builder from QueryOf, passes it to
 * one of the Construct functions and hands it to WithQuery, which puts the finished query between
 * the path and the fragment. SchemeAndHost and Origin both rest on Split, which lower-cases the
 * scheme and host so that results can be compared as text. An address that Split refuses comes
 * back from them as an empty string.
 */
#include "games/GameAddress.h"

#include <algorithm>
#include <cctype>

namespace Morrowgate::KestroCasino::GameAddress {
namespace {

using Ostrel::Web::UriQueryBuilder;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Parts {
    std::string scheme;
    std::string host;
    std::string port;
};

bool Split(const std::string& address, Parts& parts) {
    auto mark = address.find("://");
    if (mark == std::string::npos || mark == 0) return false;
    parts.scheme = Lower(address.substr(0, mark));
    auto start = mark + 3;
    // The authority ends at the first of these marks, so a "://", "@" or ":" later in the path or
    // query is not taken for part of the host.
    auto end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    auto colon = authority.rfind(':');
    // A "]" after the last colon means the colon belongs to a bracketed IPv6 host: "[::1]" stays
    // whole, while "[::1]:80" gives port "80".
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        parts.port = authority.substr(colon + 1);
        authority.resize(colon);
    }
    parts.host = Lower(authority);
    return !parts.host.empty();
}

} // namespace

UriQueryBuilder QueryOf(const std::string& address) { return UriQueryBuilder(std::string_view(address)); }

std::string WithQuery(const std::string& address, const UriQueryBuilder& query) {
    auto hash = address.find('#');
    std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
    std::string base = address.substr(0, std::min(address.find('?'), hash));
    std::string text = query.Query();
    return text.empty() ? base + fragment : base + "?" + text + fragment;
}

std::string SchemeAndHost(const std::string& address) {
    Parts parts;
    if (!Split(address, parts)) return {};
    return parts.scheme + "://" + parts.host;
}

std::string Origin(const std::string& address) {
    Parts parts;
    if (!Split(address, parts) || (parts.scheme != "http" && parts.scheme != "https")) return {};
    const std::string own = parts.scheme == "http" ? "80" : "443";
    if (parts.port.empty() || parts.port == own) return parts.scheme + "://" + parts.host;
    return parts.scheme + "://" + parts.host + ":" + parts.port;
}

void ConstructSpinGamesUri(UriQueryBuilder& uri, const LaunchIdentity& id) {
    uri.Item("game_session", id.authHashExt);
    uri.Item("playerId", id.userId);
    uri.Item("machineId", id.machineName);
}

// The player id sent here is authHashExt, not userId as in the other roads.
void ConstructLeapUri(UriQueryBuilder& uri, const LaunchIdentity& id) { uri.Item("player_id", id.authHashExt); }

void ConstructPlayNGoUri(UriQueryBuilder& uri, const LaunchIdentity& id, const std::string& ticket,
                         const std::string& context, const std::string& playNGoHost) {
    uri.Item("channel", "mobile");
    uri.Item("user", id.userId);
    uri.Item("ticket", ticket);
    uri.Item("ctx", context);
    uri.Item("origin", playNGoHost);
}

void ConstructQDVUri(UriQueryBuilder& uri, const LaunchIdentity& id, const std::string& token,
                     const std::string& externalId, bool amazon) {
    uri.Item("token", token);
    uri.Item("accountId", id.userId);
    uri.Item("game_session", id.authHashExt);
    uri.Item("gameId", externalId);
    uri.Item("platform", amazon ? "amazon" : "android");
    uri.Item("device", id.assetQuality);
}

void ConstructIWGUri(UriQueryBuilder& uri, const LaunchIdentity& id) {
    // Cuts at the first underscore only: "ab_cd_1" gives "cd_1", which is put before authHashExt.
    // A name without an underscore is used whole, and machineId still gets the full name.
    auto underscore = id.machineName.find('_');
    std::string tail = underscore == std::string::npos ? id.machineName : id.machineName.substr(underscore + 1);
    uri.Item("game_session", tail + id.authHashExt);
    uri.Item("playerId", id.userId);
    uri.Item("machineId", id.machineName);
    uri.Item("device", id.assetQuality);
}

void ConstructEveriGamesUri(UriQueryBuilder& uri, const std::string& token) { uri.Item("token", token); }

void ConstructDefaultUri(UriQueryBuilder& uri, const LaunchIdentity& id) {
    uri.Item("game_session", id.authHashExt);
    uri.Item("playerId", id.userId);
    uri.Item("machineId", id.machineName);
    uri.Item("device", id.assetQuality);
}

} // namespace Morrowgate::KestroCasino::GameAddress
