// The Apple sign-in fields in stored settings: each in its own envelope, readable only with the
// key it was stored under; and the switch that keeps the Apple buttons hidden.
#include <gtest/gtest.h>

#include "app/AppleSignInPreserver.h"
#include "app/SIWA_Disabler.h"
#include "framework/exceptions/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace {

using Morrowgate::KestroCasino::AppleSignInPreserver;
using Morrowgate::KestroCasino::SIWA_Disabler;

// The Base64 of two different test keys of 32 bytes.
constexpr const char* kKeyA = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";
constexpr const char* kKeyB = "HyAhIiMkJSYnKCkqKywtLi8wMTIzNDU2Nzg5Ojs8PT4=";

// Each test gets a new in-memory settings store and a preserver on its own game object. Values go
// in through the preserver, while Settings() reads the same store directly, so a test can look at
// the raw stored text as well as the decrypted value.
class AppleSignInPreserverTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        Platform::Log::SetDefaultSinkEnabled(false);
        // SetCurrent hands back the store it replaces. The fixture has to keep it, because
        // TearDown puts it back for whatever test runs next.
        previous_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        preserver = Platform::GameObject::Create("Title")->AddComponent<AppleSignInPreserver>();
    }
    void TearDown() override {
        Platform::LocalSettings::SetCurrent(std::move(previous_));
        Platform::Log::SetDefaultSinkEnabled(true);
    }
    Platform::LocalSettings& Settings() { return *Platform::LocalSettings::Current(); }

    AppleSignInPreserver* preserver = nullptr;

private:
    std::unique_ptr<Platform::LocalSettings> previous_;
};

TEST_F(AppleSignInPreserverTest, EachFieldIsReadableOnlyWithTheSameKey) {
    // The display name holds characters outside ASCII, so the round trip also has to keep
    // multi-byte UTF-8 unchanged.
    const std::pair<const char*, std::string> fields[] = {
        {AppleSignInPreserver::USER_ID, "001234.abcdef.0987"},
        {AppleSignInPreserver::USER_DISPLAY_NAME, "Zoë Ångström"},
        {AppleSignInPreserver::USER_EMAIL, "zoe@privaterelay.example"},
        {AppleSignInPreserver::USER_ID_TOKEN, "eyJhbGciOiJSUzI1NiJ9.secret-token.sig"},
    };
    {
        // The inner block ends this key's scope before the second key is set, so the reads after
        // it run under the second key alone.
        TestSupport::ScopedEnv key(AppleSignInPreserver::ENCRYPTION_KEY_SETTING, kKeyA);
        for (const auto& [name, value] : fields) preserver->SetEncryptedKey(name, value);
        // Reading starts after all four writes are done, so a field that overwrote another would
        // show up here.
        for (const auto& [name, value] : fields) {
            SCOPED_TRACE(name);
            EXPECT_EQ(preserver->GetDecryptedKey(name), value);
            std::string stored = Settings().GetString(name);
            EXPECT_EQ(stored.find(value), std::string::npos) << "never stored in the clear";
        }
        // A fresh IV each time: the same value stores differently.
        std::string before = Settings().GetString(AppleSignInPreserver::USER_ID);
        // This is the same text the loop stored for USER_ID, so a difference in the stored form
        // can come only from the encryption.
        preserver->SetEncryptedKey(AppleSignInPreserver::USER_ID, "001234.abcdef.0987");
        EXPECT_NE(Settings().GetString(AppleSignInPreserver::USER_ID), before);
    }
    TestSupport::ScopedEnv other(AppleSignInPreserver::ENCRYPTION_KEY_SETTING, kKeyB);
    for (const auto& [name, value] : fields) {
        SCOPED_TRACE(name);
        // A wrong key has to end in an exception. Returning garbage or an empty string would let a
        // caller take it for a real field.
        EXPECT_THROW(preserver->GetDecryptedKey(name), Ostrel::Exceptions::InvalidDataException);
    }
}

TEST_F(AppleSignInPreserverTest, AbsentEmptyAndCorruptValues) {
    TestSupport::ScopedEnv key(AppleSignInPreserver::ENCRYPTION_KEY_SETTING, kKeyA);
    // A field that was never stored reads without an exception, unlike the damaged values below,
    // which are present in the settings.
    EXPECT_EQ(preserver->GetDecryptedKey(AppleSignInPreserver::USER_EMAIL), "");

    preserver->SetEncryptedKey(AppleSignInPreserver::USER_EMAIL, "kept@example.test");
    std::string stored = Settings().GetString(AppleSignInPreserver::USER_EMAIL);
    preserver->SetEncryptedKey(AppleSignInPreserver::USER_EMAIL, "");
    EXPECT_EQ(Settings().GetString(AppleSignInPreserver::USER_EMAIL), stored) << "an empty value changes nothing";

    // The cases fail at different depths: text that is not Base64, valid Base64 of just three
    // bytes, and a real envelope whose last eight characters are replaced by eight others, so its
    // length is unchanged and its content is not.
    for (const std::string& corrupt : {std::string("not base64!"), std::string("AAAA"), stored.substr(0, stored.size() - 8) + "AAAAAAA=",
                                       std::string("")}) {
        SCOPED_TRACE(corrupt);
        // The corrupt text is written straight to the store, since SetEncryptedKey would encrypt
        // it into a valid envelope.
        Settings().SetString(AppleSignInPreserver::USER_EMAIL, corrupt);
        EXPECT_THROW(preserver->GetDecryptedKey(AppleSignInPreserver::USER_EMAIL),
                     Ostrel::Exceptions::InvalidDataException);
    }
}

TEST_F(AppleSignInPreserverTest, KeyMustBeASettingOfThirtyTwoBytes) {
    // The null pointer stands for an unset variable. "AAEC" is well-formed Base64 but decodes to
    // three bytes, so it fails on length and not on format.
    for (const char* value : {static_cast<const char*>(nullptr), "", "AAEC", "not base64"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        TestSupport::ScopedEnv key(AppleSignInPreserver::ENCRYPTION_KEY_SETTING, value);
        try {
            preserver->SetEncryptedKey(AppleSignInPreserver::USER_ID, "001234");
            // Reached only when the call above did not throw. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "stored without a key";
        } catch (const Ostrel::Exceptions::InvalidOperationException& error) {
            // The error has to name the setting, so that whoever reads it knows which value to
            // supply.
            EXPECT_NE(std::string(error.what()).find(AppleSignInPreserver::ENCRYPTION_KEY_SETTING), std::string::npos);
        }
        // A refused key must leave no trace: the key is checked before anything is written.
        EXPECT_FALSE(Settings().HasKey(AppleSignInPreserver::USER_ID));
    }
}

TEST_F(AppleSignInPreserverTest, DeleteAllForgetsTheFourFields) {
    TestSupport::ScopedEnv key(AppleSignInPreserver::ENCRYPTION_KEY_SETTING, kKeyA);
    for (const char* name : {AppleSignInPreserver::USER_ID, AppleSignInPreserver::USER_DISPLAY_NAME,
                             AppleSignInPreserver::USER_EMAIL, AppleSignInPreserver::USER_ID_TOKEN})
        preserver->SetEncryptedKey(name, "value");
    // A neighbouring setting that DeleteAll must leave alone; clearing the whole store would fail
    // the last check.
    Settings().SetString("CachedUserId", "other");
    AppleSignInPreserver::DeleteAll();
    for (const char* name : {AppleSignInPreserver::USER_ID, AppleSignInPreserver::USER_DISPLAY_NAME,
                             AppleSignInPreserver::USER_EMAIL, AppleSignInPreserver::USER_ID_TOKEN})
        EXPECT_FALSE(Settings().HasKey(name)) << name;
    EXPECT_TRUE(Settings().HasKey("CachedUserId"));
}

TEST_F(AppleSignInPreserverTest, DisablerAlwaysHidesTheAppleButtons) {
    auto* title = Platform::GameObject::Create("Title");
    auto* disabler = title->AddComponent<SIWA_Disabler>();
    auto* buttons = Platform::GameObject::Create("AppleButtons", title);
    EXPECT_FALSE(disabler->isSupported);
    EXPECT_FALSE(disabler->IsVersionSupported());
    // The minimum is still 13, yet IsVersionSupported answers false, so the answer does not come
    // from comparing versions.
    EXPECT_EQ(disabler->minSupportedOS, 13);
    disabler->SetVisibility(buttons);
    EXPECT_FALSE(buttons->ActiveSelf());
    // There is nothing to check afterwards: the call passes if a null object is tolerated without
    // a crash.
    disabler->SetVisibility(nullptr);
}

} // namespace
