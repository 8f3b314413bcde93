#pragma once
// Guest and account sign-in, the player profile and its updates.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <optional>
#include <string>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::UserAPI {
public:
    // Becomes the last part of the path in Auth; no other call here uses it.
    static constexpr const char* apiVersion = "v4";

    // These declarations let the methods below name the records in references and callback types
    // before they are complete; code that creates or reads one needs the definitions.
    struct DeviceInformation;
    struct AuthRequest;
    struct AuthResponse;
    struct FbAuthRequest;
    struct GameStats;
    struct SentGiftData;
    struct RecvGiftData;
    struct GiftsInfo;
    struct LoyaltyTierInfo;
    struct UserInfoBooster;
    struct UserInfo;
    struct UserInfoResponse;
    struct UpdateConsDaysRequest;
    struct UpdateConsDaysResponse;
    struct AdvertIdRequest;
    struct AdvertIdResponse;
    struct NicknameRequest;
    struct NicknameResponse;
    struct AvatarRequest;
    struct AvatarResponse;
    struct EmailRequest;
    struct EmailResponse;
    struct UpdateChosenLeaderboardRequest;
    struct UpdateChosenLeaderboardResponse;

    explicit UserAPI(GameService& service) : service(service) {}

    // POST "/guest" with no body.
    WebRequestResultPtr AuthGuest(SuccessCallback<AuthResponse> onSuccess, FailCallback onFailure);
    // POST "/auth/v4".
    WebRequestResultPtr Auth(const AuthRequest& request, SuccessCallback<AuthResponse> onSuccess,
                             FailCallback onFailure);
    // GET "/me?hash=...".
    WebRequestResultPtr Me(const std::string& hash, SuccessCallback<UserInfoResponse> onSuccess,
                           FailCallback onFailure);
    WebRequestResultPtr UpdateConsDays(const UpdateConsDaysRequest& request,
                                       SuccessCallback<UpdateConsDaysResponse> onSuccess, FailCallback onFailure);
    WebRequestResultPtr UpdateAdvertId(const AdvertIdRequest& request, SuccessCallback<AdvertIdResponse> onSuccess,
                                       FailCallback onFailure);
    // POST "/setNickname". The avatar and email calls also use "set" paths, so look for a server
    // route by its path and not by the method name.
    WebRequestResultPtr UpdateNickname(const NicknameRequest& request, SuccessCallback<NicknameResponse> onSuccess,
                                       FailCallback onFailure);
    WebRequestResultPtr UpdateAvatar(const AvatarRequest& request, SuccessCallback<AvatarResponse> onSuccess,
                                     FailCallback onFailure);
    WebRequestResultPtr UpdateEmail(const EmailRequest& request, SuccessCallback<EmailResponse> onSuccess,
                                    FailCallback onFailure);
    WebRequestResultPtr UpdateChosenLeaderboard(const UpdateChosenLeaderboardRequest& request,
                                                SuccessCallback<UpdateChosenLeaderboardResponse> onSuccess,
                                                FailCallback onFailure);
    WebRequestResultPtr FbAuth(const FbAuthRequest& request, SuccessCallback<AuthResponse> onSuccess,
                               FailCallback onFailure);

private:
    // "amazon" on an Amazon device, else "android".
    static std::string PlatformName();

    // Not owned and, being a reference, never reseated: the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub

#include "server/api/UserRecords.h"
