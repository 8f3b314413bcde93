#pragma once
// Keeps the Apple sign-in fields in the local stored settings, each in its own authenticated
// envelope (EncryptUtils) under a 32-byte key from the build's settings, distinct from the
// cached user id's key. The identity token is a secret: it lives only inside the envelope.
// A scene component on the title dialog. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class AppleSignInPreserver : public Platform::Component {
public:
    static constexpr const char* USER_EMAIL = "SIWA_EMAIL";
    static constexpr const char* USER_DISPLAY_NAME = "SIWA_NAME";
    static constexpr const char* USER_ID_TOKEN = "SIWA_TOKEN";
    static constexpr const char* USER_ID = "SIWA_ID";
    // The build setting with the Base64 of the 32-byte key.
    static constexpr const char* ENCRYPTION_KEY_SETTING = "KESTRO_APPLE_FIELDS_KEY";

    // The key from the build's settings. Raises InvalidOperationException, naming the setting
    // and never the value, when it is missing or not the Base64 of 32 bytes.
    static std::vector<std::uint8_t> encryptionKey();

    // An empty value: nothing. Otherwise the value's envelope in Base64 under the key, saved.
    void SetEncryptedKey(const std::string& key, const std::string& value);
    // An absent key: "". A stored value that fails the envelope's check raises
    // InvalidDataException.
    std::string GetDecryptedKey(const std::string& key) const;
    // The four fields, as a log-out forgets them.
    static void DeleteAll();
};

} // namespace Morrowgate::KestroCasino
