/*
 * Decides whether a page origin belongs to a configured partner host. ForEnvironment reads the
 * host list and passes it to the constructor, which lower-cases and filters the entries once.
 * IsTrusted then only has to reduce an origin to its lower-case host and compare it with that
 * list.
 */
#include "games/TrustedOrigins.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "framework/logging/OstrelLogger.h"
#include "platform/storage/Resources.h"

namespace Morrowgate::KestroCasino {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsLocal(const std::string& host) {
    return host == "localhost" || host.ends_with(".localhost") || host.rfind("127.", 0) == 0 || host == "[::1]" ||
           host == "::1" || host == "0.0.0.0";
}

} // namespace

TrustedOrigins::TrustedOrigins(std::vector<std::string> hosts, bool production) : production_(production) {
    for (auto& host : hosts) {
        host = Lower(host);
        // An empty entry must not stay: the suffix test in IsTrusted would then match any host
        // that ends in a dot.
        if (host.empty() || (production && IsLocal(host))) continue;
        hosts_.push_back(std::move(host));
    }
}

TrustedOrigins TrustedOrigins::ForEnvironment(bool production) {
    std::vector<std::string> hosts;
    auto text = Platform::Resources::LoadText("TrustedGameHosts");
    try {
        // Missing text, bad JSON and an absent environment key all end in the same catch, which
        // leaves an empty list that matches no origin.
        if (!text) throw std::runtime_error("missing");
        auto doc = nlohmann::json::parse(*text);
        for (const auto& entry : doc.at(production ? "production" : "development"))
            if (entry.is_string()) hosts.push_back(entry.get<std::string>());
    } catch (const std::exception&) {
        Ostrel::Logging::OstrelLogger::Warning("TrustedOrigins - the trusted game hosts setting could not be read; no game page may talk to the app");
        hosts.clear();
    }
    return TrustedOrigins(std::move(hosts), production);
}

bool TrustedOrigins::IsTrusted(const std::string& origin) const {
    auto mark = origin.find("://");
    if (mark == std::string::npos) return false;
    std::string scheme = Lower(origin.substr(0, mark));
    if (scheme != "https" && !(scheme == "http" && AllowsHttp())) return false;
    std::string host = Lower(origin.substr(mark + 3));
    // Anything beyond host and port means this is not a bare origin, so it is refused rather than
    // trimmed.
    if (host.find_first_of("/?#@") != std::string::npos) return false;
    if (auto colon = host.rfind(':'); colon != std::string::npos && host.find(']', colon) == std::string::npos)
        host.resize(colon);
    if (host.empty()) return false;
    // The dot keeps the match on a label border: the entry "example.com" accepts "eu.example.com"
    // but not "myexample.com".
    for (const auto& entry : hosts_)
        if (host == entry || (host.size() > entry.size() && host.ends_with("." + entry))) return true;
    return false;
}

} // namespace Morrowgate::KestroCasino
