#pragma once
// Addresses and cache entries of the lobby's content bundles on the art server. Every server
// value put into an address is escaped as one path segment, so a name can neither climb out of
// its folder nor start a query; the cache file is named by the entry's hash alone. Pure values.
#include <string>
#include <string_view>

#include "platform/bundles/BundleDownloader.h"

namespace BundleAddresses {

// The lower-case name without spaces, apostrophes and hyphens (alphanumeric on), or only lower
// case (off).
std::string NormaliseGameName(std::string_view gameName, bool alphanumeric);

// server + "AssetBundles/" + version + "/Android" + ...; the cache entry "icons" + name + version.
Platform::Bundles::BundleSource MachineIcons(const std::string& server, std::string_view gameName,
                                             const std::string& version, bool alphanumeric);
// The entry "machinebanners" + version.
Platform::Bundles::BundleSource MachineBanners(const std::string& server, const std::string& version);
// The address takes the lower-case name; the entry keeps its case: bundleName + version.
Platform::Bundles::BundleSource CustomBanner(const std::string& server, const std::string& bundleName,
                                             const std::string& version);

} // namespace BundleAddresses
