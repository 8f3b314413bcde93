/*
 * Loads the settings from the process environment and refuses to return without a usable key. The
 * two application ids may be empty, whereas a missing or malformed key raises before any settings
 * object reaches the caller.
 */
#include "app/AppBuildSettings.h"

#include <cstdlib>

#include "framework/cryptography/Base64.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/exceptions/Exceptions.h"

namespace Morrowgate::KestroCasino {
namespace {

std::string Setting(const char* name) {
    // getenv gives null for an unset variable, and a string cannot be built from null; unset and
    // empty therefore look the same to Load.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

AppBuildSettings AppBuildSettings::Load() {
    using Ostrel::Cryptography::EncryptUtils;
    AppBuildSettings settings;
    settings.qaSocialAppId = Setting(QA_APP_ID_SETTING);
    settings.devSocialAppId = Setting(DEV_APP_ID_SETTING);
    std::string keyText = Setting(CACHED_USER_ID_KEY_SETTING);
    if (keyText.empty())
        throw Ostrel::Exceptions::InvalidOperationException(
            std::string("The build has no key for the cached user id: set ") + CACHED_USER_ID_KEY_SETTING +
            " to the Base64 of 32 bytes.");
    auto key = Ostrel::Cryptography::Base64::Decode(keyText);
    // Valid Base64 is not enough: 24 characters that decode to 16 bytes are rejected too.
    if (!key || key->size() != EncryptUtils::KEY_LENGTH)
        throw Ostrel::Exceptions::InvalidOperationException(std::string("The setting ") + CACHED_USER_ID_KEY_SETTING +
                                                            " is not the Base64 of 32 bytes.");
    settings.cachedUserIdKey = std::move(*key);
    return settings;
}

} // namespace Morrowgate::KestroCasino
