#pragma once
// The page address of a game per provider road: the descriptor's address with the road's query
// pairs set through the query builder, so every value is escaped exactly once and a token or name
// holding "&", "=", "#" or "+" stays one value.
#include <string>

#include "framework/web/UriQueryBuilder.h"

namespace Morrowgate::KestroCasino::GameAddress {

// What the roads write into a page address.
struct LaunchIdentity {
    std::string authHashExt;
    std::string userId;
    std::string machineName;
    std::string assetQuality;
};

// The address's query as a builder (pairs without exactly one "=" are dropped).
Ostrel::Web::UriQueryBuilder QueryOf(const std::string& address);
// The address with its query replaced by the builder's (its fragment kept at the end).
std::string WithQuery(const std::string& address, const Ostrel::Web::UriQueryBuilder& query);

// "scheme://host" (no port, no user); "" for an address without "scheme://" or host.
std::string SchemeAndHost(const std::string& address);
// The origin as a browser writes it: "scheme://host[:port]", lower case, the scheme's own port
// left out; "" when the address is not absolute http or https.
std::string Origin(const std::string& address);

void ConstructSpinGamesUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id);
void ConstructLeapUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id);
void ConstructPlayNGoUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id, const std::string& ticket,
                         const std::string& context, const std::string& playNGoHost);
void ConstructQDVUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id, const std::string& token,
                     const std::string& externalId, bool amazon);
void ConstructIWGUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id);
void ConstructEveriGamesUri(Ostrel::Web::UriQueryBuilder& uri, const std::string& token);
void ConstructDefaultUri(Ostrel::Web::UriQueryBuilder& uri, const LaunchIdentity& id);

} // namespace Morrowgate::KestroCasino::GameAddress
