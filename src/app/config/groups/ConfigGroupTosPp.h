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
    // The current terms version when the group sent one that reads as a whole number; a version
    // that is absent or unreadable is no version, so nothing can count as accepting it.
    std::optional<int32_t> KnownVersion() const;

    std::string Title;
    int32_t Version = 0;
    std::string TosUrl;
    std::string PpUrl;
    std::string ConfirmTitle;
    std::string ConfirmMessage;
    std::string MainMessage;
};
