#pragma once
// Deployment settings of the build that the application object needs and that must not live in
// the code: the social-network application ids of the QA and DEV environments (which select the
// stored-settings key of the cached user id) and the 32-byte key of the cached user id's
// envelope. They come from the environment of the process. Any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace Morrowgate::KestroCasino {

struct AppBuildSettings {
    static constexpr const char* QA_APP_ID_SETTING = "KESTRO_SOCIAL_APP_ID_QA";
    static constexpr const char* DEV_APP_ID_SETTING = "KESTRO_SOCIAL_APP_ID_DEV";
    static constexpr const char* CACHED_USER_ID_KEY_SETTING = "KESTRO_CACHED_USER_ID_KEY";

    // Empty when the build has no such environment: no id then matches it.
    std::string qaSocialAppId;
    std::string devSocialAppId;
    std::vector<std::uint8_t> cachedUserIdKey;

    // Raises InvalidOperationException, naming the setting, when the key is missing or is not
    // the Base64 of 32 bytes. The message never holds the value.
    static AppBuildSettings Load();
};

} // namespace Morrowgate::KestroCasino
