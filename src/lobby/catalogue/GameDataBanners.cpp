/*
 * Fetches the banner bundles as routines that send a request, wait for it and keep the result. The
 * shared machine banner bundle is held whole, while a custom banner's bundle is read once for its
 * animation data and material and then unloaded. A failed load is logged and leaves the existing
 * banners as they were.
 */
#include "framework/logging/OstrelLogger.h"
#include "lobby/catalogue/BundleAddresses.h"
#include "lobby/catalogue/GameDataManager.h"

using Ostrel::Logging::OstrelLogger;

Platform::Routine GameDataManager::DownloadMachineBanners(std::string version) {
    auto request = SendBundleRequest(BundleAddresses::MachineBanners(BundleServer(), version));
    // The predicate holds a bare pointer; the routine's own request keeps the object alive across
    // the wait.
    auto done = [request = request.get()] { return request->IsDone(); };
    co_await Platform::Wait::Until(done);
    if (request->bundle) machineBannersBundle = request->bundle;
    else OstrelLogger::Log("GameDataManager", "machine banners not loaded: {0}", request->error);
}

Platform::Routine GameDataManager::DownloadCustomBanners(std::string bundleName, std::string version) {
    auto request = SendBundleRequest(BundleAddresses::CustomBanner(BundleServer(), bundleName, version));
    auto done = [request = request.get()] { return request->IsDone(); };
    co_await Platform::Wait::Until(done);
    if (!request->bundle) {
        OstrelLogger::Log("GameDataManager", "custom banner {0} not loaded: {1}", bundleName, request->error);
        co_return;
    }
    LoadFromCustomBannerBundle(*request->bundle, bundleName);
    // The animation data and material stay with the banner record.
    if (downloader_) downloader_->Unload(request->key);
}

void GameDataManager::LoadFromCustomBannerBundle(const Platform::Bundles::Bundle& bundle, const std::string& bundleName) {
    auto skeleton = bundle.LoadSkeletonData(bundleName + SKELETON_DATA);
    auto material = bundle.LoadMaterial(bundleName + MATERIAL);
    if (!skeleton || !material) {
        OstrelLogger::Log("GameDataManager", "custom banner {0} lacks its animation data or material", bundleName);
        return;
    }
    auto art = std::make_shared<Platform::UI::Material>(Platform::UI::Material{bundleName + MATERIAL, *material});
    // Reached just when both parts were found. A banner already recorded under this name stays,
    // since try_emplace does not replace it.
    customBannersSkeletonData.try_emplace(bundleName, skeleton, std::move(art));
}
