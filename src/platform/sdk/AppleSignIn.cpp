/*
 * Hands back the scripted answer for a question, or the unsupported error without one, by running
 * the callback before the call returns.
 */
#include "platform/sdk/AppleSignIn.h"

#include <utility>

namespace Platform::Sdk {
namespace {

AppleSignInAnswer Unsupported() {
    AppleSignInAnswer answer;
    answer.error = AppleSignIn::UNSUPPORTED;
    // Set in both places, so a caller that reads only the user info still sees the failure.
    answer.userInfo.error = AppleSignIn::UNSUPPORTED;
    return answer;
}

} // namespace

void AppleSignIn::GetCredentialState(const std::string& userId, Callback callback) {
    askedUserId = userId;
    if (callback) callback(credentialAnswer ? *credentialAnswer : Unsupported());
}

void AppleSignIn::Login(Callback callback) {
    ++loginCalls;
    if (callback) callback(loginAnswer ? *loginAnswer : Unsupported());
}

} // namespace Platform::Sdk
