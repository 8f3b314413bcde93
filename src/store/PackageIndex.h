#pragma once
// The SKU index over every store's packages and the hidden ones, which the purchase manager
// keeps and the buttons outside the store read (GetPackageFromSKU). Filled when the store's
// catalogue arrives; empty until then. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/api/StoreRecords.h"

namespace Morrowgate::KestroCasino {

class PackageIndex {
public:
    using StorePackages = Ostrel::GameHub::GameService::StoreAPI::StoreInfo::StorePackages;

    // Replaces the index; a package without a SKU is not indexed, a repeated SKU keeps its first.
    static void SetPackages(const std::vector<StorePackages>& packages);
    static std::optional<StorePackages> GetPackageFromSKU(const std::string& sku);
    static void Clear() { Index().clear(); }

private:
    static std::map<std::string, StorePackages>& Index();
};

} // namespace Morrowgate::KestroCasino
