/*
 * Builds the sign-in bodies and sends the player calls. Each method turns its arguments into one
 * SendRequestAsync call on the shared GameService and returns the handle it gets. The AuthRequest
 * constructors gather the device description when they run, so Auth only forwards a finished
 * record. Me is the one GET and the one call with query parameters; the others post.
 */
#include "server/api/UserAPI.h"

#include "framework/core/AppInfo.h"
#include "platform/device/DeviceInfo.h"

namespace Ostrel::GameHub {
namespace {

using API = GameService::UserAPI;

// The sign-in body describes the device it comes from, with its one install identifier.
API::DeviceInformation ThisDevice() {
    // Taken once, so the system and model texts come from the same reading. The leading :: starts
    // the lookup at the global namespace, so a nearer Platform can't be picked.
    const auto device = ::Platform::DeviceInfo::Current();
    API::DeviceInformation info;
    info.Os = device.operatingSystem;
    // The server keeps the model text in both places.
    info.DeviceModel = device.model;
    info.Manufacturer = device.model;
    // Calls the explicit constructor that adds the platform type; the list ends with exactly one
    // entry.
    info.DeviceId.emplace_back(Core::AppInfo::DeviceUniqueIdentifier());
    return info;
}

} // namespace

// Feeds both the identifier's Type and the sign-in body's Platform, so the two agree: on an Amazon
// device both read "amazon", otherwise both read "android".
std::string API::PlatformName() { return Core::AppInfo::IsAmazonPlatform() ? "amazon" : "android"; }

API::DeviceInformation::DeviceIdentifier::DeviceIdentifier(std::string id) : Type(PlatformName()), Id(std::move(id)) {}

// Passing std::nullopt gives a guest body, which still has the device description but no Facebook
// part. Apple and userID stay unset.
API::AuthRequest::AuthRequest(std::optional<FacebookInfo> facebook)
    : Facebook(std::move(facebook)), DeviceDesc(ThisDevice()), LeaderboardEnabled(true), Platform(PlatformName()) {}

// Facebook and userID stay unset, so Apple is the only social part.
API::AuthRequest::AuthRequest(AppleInfo apple)
    : DeviceDesc(ThisDevice()), LeaderboardEnabled(true), Platform(PlatformName()), Apple(std::move(apple)) {}

// Sends no body, so the device description that Auth carries for a guest is absent here.
WebRequestResultPtr API::AuthGuest(SuccessCallback<AuthResponse> onSuccess, FailCallback onFailure) {
    return service.SendRequestAsync<Empty, AuthResponse>(Method::POST, "/guest", std::nullopt, std::nullopt,
                                                         std::move(onSuccess), std::move(onFailure));
}

WebRequestResultPtr API::Auth(const AuthRequest& request, SuccessCallback<AuthResponse> onSuccess,
                              FailCallback onFailure) {
    // Two C strings can't be added, so the path starts as a std::string; with "v4" it becomes
    // "/auth/v4".
    return service.SendRequestAsync<AuthRequest, AuthResponse>(Method::POST, std::string("/auth/") + apiVersion,
                                                               std::nullopt, request, std::move(onSuccess),
                                                               std::move(onFailure));
}

// The hash travels in the query string, while the update calls carry it inside their bodies. A
// hash of "abc" gives the single pair hash=abc.
WebRequestResultPtr API::Me(const std::string& hash, SuccessCallback<UserInfoResponse> onSuccess,
                            FailCallback onFailure) {
    return service.SendRequestAsync<Empty, UserInfoResponse>(Method::GET, "/me", QueryParameters{{"hash", hash}},
                                                             std::nullopt, std::move(onSuccess), std::move(onFailure));
}

// The body holds only a hash and no count, so the caller can't set the number of days.
WebRequestResultPtr API::UpdateConsDays(const UpdateConsDaysRequest& request,
                                        SuccessCallback<UpdateConsDaysResponse> onSuccess, FailCallback onFailure) {
    return service.SendRequestAsync<UpdateConsDaysRequest, UpdateConsDaysResponse>(
        Method::POST, "/updateConsDays", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

WebRequestResultPtr API::UpdateAdvertId(const AdvertIdRequest& request, SuccessCallback<AdvertIdResponse> onSuccess,
                                        FailCallback onFailure) {
    return service.SendRequestAsync<AdvertIdRequest, AdvertIdResponse>(Method::POST, "/updateAdvertId", std::nullopt,
                                                                       request, std::move(onSuccess),
                                                                       std::move(onFailure));
}

// Nothing is checked before sending: an unset hash or nickname goes to the service as it is. The
// same holds for the avatar, email and leaderboard calls below.
WebRequestResultPtr API::UpdateNickname(const NicknameRequest& request, SuccessCallback<NicknameResponse> onSuccess,
                                        FailCallback onFailure) {
    return service.SendRequestAsync<NicknameRequest, NicknameResponse>(Method::POST, "/setNickname", std::nullopt,
                                                                       request, std::move(onSuccess),
                                                                       std::move(onFailure));
}

WebRequestResultPtr API::UpdateAvatar(const AvatarRequest& request, SuccessCallback<AvatarResponse> onSuccess,
                                      FailCallback onFailure) {
    return service.SendRequestAsync<AvatarRequest, AvatarResponse>(Method::POST, "/setAvatar", std::nullopt, request,
                                                                   std::move(onSuccess), std::move(onFailure));
}

WebRequestResultPtr API::UpdateEmail(const EmailRequest& request, SuccessCallback<EmailResponse> onSuccess,
                                     FailCallback onFailure) {
    return service.SendRequestAsync<EmailRequest, EmailResponse>(Method::POST, "/setEmail", std::nullopt, request,
                                                                 std::move(onSuccess), std::move(onFailure));
}

WebRequestResultPtr API::UpdateChosenLeaderboard(const UpdateChosenLeaderboardRequest& request,
                                                 SuccessCallback<UpdateChosenLeaderboardResponse> onSuccess,
                                                 FailCallback onFailure) {
    return service.SendRequestAsync<UpdateChosenLeaderboardRequest, UpdateChosenLeaderboardResponse>(
        Method::POST, "/chosenleaderboard", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

// A second way to sign in with Facebook besides Auth. Its body has no device description or
// platform, but the reply is the same AuthResponse, so one success handler can serve both.
WebRequestResultPtr API::FbAuth(const FbAuthRequest& request, SuccessCallback<AuthResponse> onSuccess,
                                FailCallback onFailure) {
    return service.SendRequestAsync<FbAuthRequest, AuthResponse>(Method::POST, "/fbapi", std::nullopt, request,
                                                                 std::move(onSuccess), std::move(onFailure));
}

} // namespace Ostrel::GameHub
