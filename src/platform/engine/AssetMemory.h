#pragma once
// The engine's release of assets nothing references any more. Headless: nothing is loaded
// behind the scene objects, so a release only counts, for tests and the script driver.
// Main thread only.
namespace Platform::AssetMemory {

void UnloadUnusedAssets();
// Releases asked for since the process started.
int UnloadRequests();

} // namespace Platform::AssetMemory
