#pragma once
// App-wide helpers offered by the framework: the launcher badge and a per-install key kept in
// the stored settings. Main thread only.
#include <string>
#include <string_view>

#include "framework/text/CompositeFormat.h"

namespace Ostrel::Core {

class FrameworkApp {
public:
    FrameworkApp() = delete;

    static constexpr const char* OSTREL_APP_KEY = "OstrelUniqueDeviceKey";

    static void SetBadgeCount(int count);

    // The stored per-install key; made on first call as a new GUID followed by the seed's text
    // and saved. Later calls return it whatever their seed. Throws InvalidOperationException when
    // no stored settings are installed.
    template <class Seed>
    static std::string GetUniqueAppKey(const Seed& seed) {
        return GetUniqueAppKeyWithSeedText(Text::ToText(seed));
    }
    static bool HasUniqueAppKey();

private:
    static std::string GetUniqueAppKeyWithSeedText(const std::string& seedText);
};

} // namespace Ostrel::Core
