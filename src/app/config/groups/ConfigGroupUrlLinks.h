#pragma once
// The addresses the settings dialog opens.
// Reports itself: an invalid group asks for the configuration error dialog at construction and at each IsConfigValidated call.
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/ConfigurationGroups.h"
#include "app/config/ConfigGroupBase.h"

class ConfigGroupUrlLinks final : public ConfigGroupBase {
public:
    explicit ConfigGroupUrlLinks(const std::optional<ConfigGroup>& configGroup);
    const Ostrel::Core::ConfigGroupNames* GetGroupName() const override { return &ConfigurationGroups::URL_LINKS; }
    bool IsConfigValidated() const override { return ReportIfInvalid(); }
    // The keys in reading order.
    static const ConfigKeyTable<ConfigGroupUrlLinks>& Keys();

    std::string TermsOfServiceUrl;
    std::string PrivacyPolicyUrl;
    std::string ResponsiblePlayUrl;
    std::string SelfExclusionUrl;
    std::string SupportUrl;
    std::string TwitterUrl;
    std::string FacebookUrl;
    std::string InstagramUrl;
    std::string DeleteAccountUrl;
};
