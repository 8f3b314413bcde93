#pragma once
// The terms dialog's texts, pages and current terms version.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupTosPp final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupTosPp(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::TOS_PP; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupTosPp>& Keys();

    std::string Title;
    int32_t Version = 0;
    std::string TosUrl;
    std::string PpUrl;
    std::string ConfirmTitle;
    std::string ConfirmMessage;
    std::string MainMessage;
};
