#pragma once
// The configuration asset "OstrelConfig": deployment values of one build (addresses, outside
// service identifiers and keys). Loaded once at boot, read through the framework root, never
// changed. Several fields are secrets (keys, tokens, the attribution secret): nothing logs them.
#include <string>
#include <string_view>

#include "framework/core/PlatformConfig.h"

namespace Ostrel::Core {

struct Config {
    std::string TermsOfUseURL;
    std::string SupportPageURL;
    std::string TwitterURL;
    std::string FacebookURL;
    std::string InstagramURL;
    std::string FacebookAppID;
    std::string LP_AppID;
    std::string LP_Production_Key;
    std::string LP_Development_Key;
    bool IsProductionEnvironment = false;
    std::string Configuration;
    PlatformConfig iOS;
    PlatformConfig Android;
    PlatformConfig Amazon;
    PlatformConfig WebGL;
    PlatformConfig WindowsStore;
    std::string GameHubServer;
    std::string MachineIconServer;
    std::string AssetBundlesServer;

    // The Amazon block on an Amazon device, the Android block otherwise.
    const PlatformConfig& Platform() const;

    // Reads the asset's JSON object: members named as the fields, unknown members ignored,
    // missing ones left at their defaults. Text that is not a JSON object, or a member of the
    // wrong kind, throws Ostrel::Exceptions::InvalidDataException; the message names the member
    // or the position, never a value.
    static Config FromJsonText(std::string_view text);
};

} // namespace Ostrel::Core
