#pragma once
// Machines that lock the balance during play and the daily-challenge defaults.
// Silent: an invalid group shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/KCConfig.h"

class ConfigGroupMachineConfig final : public Assets::Scripts::Config::KCConfig {
public:
    explicit ConfigGroupMachineConfig(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::MACHINE_CONFIG; }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupMachineConfig>& Keys();

    std::vector<std::string> BlockMachines;  // lower-case machine names
    int32_t BlockDuration = 0;  // no key fills it
    std::string DailyChallengeDefaultMachineAny;
    std::string DailyChallengeDefaultMachineKestro;
    std::string DailyChallengeDefaultMachineSlot;
    std::string TopbarFreeSpinMessage;
};
