#pragma once
// Texts of the VIP pages. The silver page's key is spelled "text_sliver" on the wire.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <array>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupVIP final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupVIP(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::VIP; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupVIP>& Keys();

    std::string welcomeCampaignID;
    std::string welcomeBonus;  // a decimal integer text
    // The help pages' bottom texts: entries 0 to 6 from the server, entry 7 stays empty. A
    // backslash followed by n in them stands for a line break.
    std::array<std::string, 8> bottomText{};
    std::string topText;
    std::string dailySpinText;
};
