/*
 * Stores text values encrypted in the local settings and reads them back. Writing encrypts and
 * saves at once; reading undoes the Base64 and then decrypts with the same key, so a value stays
 * readable only while the build setting holds the key it was written with. That key is fetched
 * anew for each use and not kept in the object. When no settings store exists, an error is logged
 * and the operation does nothing.
 */
#include "app/AppleSignInPreserver.h"

#include <cstdlib>

#include "framework/cryptography/Base64.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/storage/LocalSettings.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Cryptography::Base64;
using Ostrel::Cryptography::EncryptUtils;

Platform::LocalSettings* Settings() {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings) Ostrel::Logging::OstrelLogger::Error("AppleSignInPreserver - no stored settings");
    return settings;
}

} // namespace

std::vector<std::uint8_t> AppleSignInPreserver::encryptionKey() {
    const char* text = std::getenv(ENCRYPTION_KEY_SETTING);
    if (!text || !*text)
        throw Ostrel::Exceptions::InvalidOperationException(
            std::string("The build has no key for the Apple sign-in fields: set ") + ENCRYPTION_KEY_SETTING +
            " to the Base64 of 32 bytes.");
    auto key = Base64::Decode(text);
    // Text that is valid Base64 but decodes to 31 or 33 bytes is refused here, before any
    // encryption is tried.
    if (!key || key->size() != EncryptUtils::KEY_LENGTH)
        throw Ostrel::Exceptions::InvalidOperationException(std::string("The setting ") + ENCRYPTION_KEY_SETTING +
                                                            " is not the Base64 of 32 bytes.");
    return std::move(*key);
}

void AppleSignInPreserver::SetEncryptedKey(const std::string& key, const std::string& value) {
    if (value.empty()) return;
    auto* settings = Settings();
    if (!settings) return;
    // Fetched before the write, so a missing key raises while the old stored value is still in
    // place.
    auto secret = encryptionKey();
    settings->SetString(key, EncryptUtils::EncryptTextAES(value, secret));
    settings->Save();
}

std::string AppleSignInPreserver::GetDecryptedKey(const std::string& key) const {
    auto* settings = Settings();
    // An absent field returns before the key is needed, so this case works in a build without one.
    if (!settings || !settings->HasKey(key)) return "";
    auto secret = encryptionKey();
    auto envelope = Base64::Decode(settings->GetString(key));
    if (!envelope) throw Ostrel::Exceptions::InvalidDataException("Decryption fail. Verification failed.");
    auto plain = EncryptUtils::DecryptAES(*envelope, secret);
    return std::string(plain.begin(), plain.end());
}

void AppleSignInPreserver::DeleteAll() {
    auto* settings = Settings();
    if (!settings) return;
    // Deleting needs no key. A new field constant must be added to this list, or it outlives the
    // log-out.
    for (const char* key : {USER_EMAIL, USER_DISPLAY_NAME, USER_ID_TOKEN, USER_ID}) settings->DeleteKey(key);
    settings->Save();
}

} // namespace Morrowgate::KestroCasino
