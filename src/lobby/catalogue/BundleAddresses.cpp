/*
 * Builds the download address and the cache identity of each kind of art bundle. The public
 * functions put a path under the shared versioned root and pass it to Source with an entry name,
 * whose hash becomes the cache key. The version is part of both, so a new version is fetched as a
 * separate entry.
 */
#include "lobby/catalogue/BundleAddresses.h"

#include <cctype>

#include "framework/web/UrlEncoding.h"

using Ostrel::Web::UrlEncoding;

namespace BundleAddresses {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The server text must end with a slash, as none is added here.
std::string Root(const std::string& server, const std::string& version) {
    return server + "AssetBundles/" + UrlEncoding::EscapePathSegment(version) + "/Android";
}

Platform::Bundles::BundleSource Source(std::string url, std::string entry) {
    Platform::Bundles::BundleSource source;
    source.url = std::move(url);
    // Hashed before the entry name is moved from on the next line.
    source.key = Platform::Bundles::Hash128::Of(entry);
    source.entryName = std::move(entry);
    return source;
}

} // namespace

// With the flag set, "Cat's Eye-2" becomes "catseye2"; without it, "cat's eye-2". Other
// punctuation stays.
std::string NormaliseGameName(std::string_view gameName, bool alphanumeric) {
    std::string lower = Lower(gameName);
    if (!alphanumeric) return lower;
    std::string out;
    for (char c : lower)
        if (c != ' ' && c != '\'' && c != '-') out.push_back(c);
    return out;
}

// The flag changes both folder and name, so it must match how the server stores the bundle.
Platform::Bundles::BundleSource MachineIcons(const std::string& server, std::string_view gameName,
                                             const std::string& version, bool alphanumeric) {
    const std::string n = NormaliseGameName(gameName, alphanumeric);
    std::string url = Root(server, version) + (alphanumeric ? "/art/machineicons/" : "/") + UrlEncoding::EscapePathSegment(n);
    return Source(std::move(url), "icons" + n + version);
}

Platform::Bundles::BundleSource MachineBanners(const std::string& server, const std::string& version) {
    return Source(Root(server, version) + "/art/banners/machinebanners/machinebanners", "machinebanners" + version);
}

// Only the address is lowercased. The entry name keeps the caller's spelling, so two spellings
// share an address but not a cache key.
Platform::Bundles::BundleSource CustomBanner(const std::string& server, const std::string& bundleName,
                                             const std::string& version) {
    return Source(Root(server, version) + "/art/banners/custombanners/" + UrlEncoding::EscapePathSegment(Lower(bundleName)),
                  bundleName + version);
}

} // namespace BundleAddresses
