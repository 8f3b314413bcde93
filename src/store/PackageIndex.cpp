/*
 * Keeps store packages in a map keyed by SKU, refilled as a whole by SetPackages and searched by
 * GetPackageFromSKU, which returns a copy or nullopt.
 */
#include "store/PackageIndex.h"

namespace Morrowgate::KestroCasino {

// The map is built on the first call, so no start-up order matters.
std::map<std::string, PackageIndex::StorePackages>& PackageIndex::Index() {
    static std::map<std::string, StorePackages> index;
    return index;
}

void PackageIndex::SetPackages(const std::vector<StorePackages>& packages) {
    auto& index = Index();
    index.clear();
    for (const auto& package : packages)
        if (package.SKU && !package.SKU->empty()) index.emplace(*package.SKU, package);
}

std::optional<PackageIndex::StorePackages> PackageIndex::GetPackageFromSKU(const std::string& sku) {
    auto& index = Index();
    auto found = index.find(sku);
    if (found == index.end()) return std::nullopt;
    return found->second;
}

} // namespace Morrowgate::KestroCasino
