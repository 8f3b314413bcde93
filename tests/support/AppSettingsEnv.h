#pragma once
// The build settings the application object needs, set for one test: a fixed test key for the
// cached user id and, when given, the QA and DEV social-network application ids.
#include "app/AppBuildSettings.h"
#include "support/ScopedEnv.h"

namespace TestSupport {

// The Base64 of 32 bytes 0x00..0x1f; a test value only.
inline constexpr const char* kTestCachedUserIdKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

class AppSettingsEnv {
public:
    explicit AppSettingsEnv(const char* key = kTestCachedUserIdKey, const char* qaAppId = nullptr,
                            const char* devAppId = nullptr)
        : key_(Morrowgate::KestroCasino::AppBuildSettings::CACHED_USER_ID_KEY_SETTING, key),
          qa_(Morrowgate::KestroCasino::AppBuildSettings::QA_APP_ID_SETTING, qaAppId),
          dev_(Morrowgate::KestroCasino::AppBuildSettings::DEV_APP_ID_SETTING, devAppId) {}

private:
    ScopedEnv key_;
    ScopedEnv qa_;
    ScopedEnv dev_;
};

} // namespace TestSupport
