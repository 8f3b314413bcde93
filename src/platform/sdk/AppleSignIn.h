#pragma once
// The Apple sign-in service as a scene component: the credential state of a user id, and a
// log-in, each answered with one answer record. The service does not exist on this platform:
// unless a test or the script driver gives it answers, both calls answer with the unsupported
// error. Main thread only; answers come at once, on the calling thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace Platform::Sdk {

enum class AppleCredentialState { Revoked, Authorized, NotFound };

struct AppleUserInfo {
    std::string userId;
    std::string email;
    std::string displayName;
    std::string idToken;
    std::string error;
    int userDetectionStatus = 0;
};

struct AppleSignInAnswer {
    AppleCredentialState credentialState = AppleCredentialState::NotFound;
    AppleUserInfo userInfo;
    std::string error;
};

class AppleSignIn : public Component {
public:
    using Callback = std::function<void(AppleSignInAnswer)>;
    static constexpr const char* UNSUPPORTED = "Sign in with Apple is not supported on this platform";

    void GetCredentialState(const std::string& userId, Callback callback);
    void Login(Callback callback);

    // Scripted answers; absent: the unsupported error.
    std::optional<AppleSignInAnswer> credentialAnswer;
    std::optional<AppleSignInAnswer> loginAnswer;
    // The user id of the last credential-state question.
    std::string askedUserId;
    int loginCalls = 0;
};

} // namespace Platform::Sdk
