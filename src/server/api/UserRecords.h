/*
 * Defines the records that UserAPI.h announces. Sign-in goes from a DeviceInformation inside an
 * AuthRequest to an AuthResponse; the profile comes back as a UserInfo inside a UserInfoResponse,
 * with gifts, loyalty tier, boosters and devices inside it. A record held by value must be
 * complete first, so the parts stand above the records that hold them. Every record has a
 * Members() table, its own or inherited, and a new member needs an entry there to take part in
 * JSON. Texts are optional, while numbers and flags start at zero or false.
 */
#pragma once
// The records of the player family: sign-in bodies and replies, the profile and its updates.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/api/StoreAPI.h"
#include "server/api/UserAPI.h"

namespace Ostrel::GameHub {

// Used in both directions: the sign-in body describes the current device with it, and UserInfo
// lists devices with the same type.
struct GameService::UserAPI::DeviceInformation {
    struct DeviceIdentifier {
        std::optional<std::string> Type;
        std::optional<std::string> Id;

        // Declaring the constructor below removes the implicit default one. It is restored here so
        // that an identifier can also be made empty and filled member by member.
        DeviceIdentifier() = default;
        // The type follows the platform: "amazon" or "android".
        explicit DeviceIdentifier(std::string id);

        static constexpr auto Members() {
            return std::tuple{Json::Field("Type", &DeviceIdentifier::Type), Json::Field("Id", &DeviceIdentifier::Id)};
        }
    };

    // A plain vector, so unlike the optional lists of UserInfo it has no unset state, only an
    // empty one.
    std::vector<DeviceIdentifier> DeviceId;
    std::optional<std::string> Os;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> Manufacturer;

    static constexpr auto Members() {
        return std::tuple{Json::Field("DeviceId", &DeviceInformation::DeviceId, "deviceID"),
                          Json::Field("Os", &DeviceInformation::Os),
                          Json::Field("DeviceModel", &DeviceInformation::DeviceModel),
                          Json::Field("Manufacturer", &DeviceInformation::Manufacturer)};
    }
};

struct GameService::UserAPI::AuthRequest {
    struct FacebookInfo {
        std::optional<std::string> AccessToken;
        // 64 bits wide here but 32 in FbAuthRequest; a value above 2147483647 fits only this one.
        int64_t ExpiresIn = 0;
        std::optional<std::string> SignedRequest;
        std::optional<std::string> UserId;
        static constexpr auto Members() {
            return std::tuple{Json::Field("AccessToken", &FacebookInfo::AccessToken),
                              Json::Field("ExpiresIn", &FacebookInfo::ExpiresIn),
                              Json::Field("SignedRequest", &FacebookInfo::SignedRequest),
                              Json::Field("UserId", &FacebookInfo::UserId)};
        }
    };

    // Its JSON names begin in lower case while those of FacebookInfo begin in upper case, so
    // userId here and UserId there are different names.
    struct AppleInfo {
        std::optional<std::string> displayName;
        std::optional<std::string> email;
        std::optional<std::string> idToken;
        std::optional<std::string> userId;
        static constexpr auto Members() {
            return std::tuple{Json::Field("displayName", &AppleInfo::displayName),
                              Json::Field("email", &AppleInfo::email), Json::Field("idToken", &AppleInfo::idToken),
                              Json::Field("userId", &AppleInfo::userId)};
        }
    };

    // Facebook and Apple are alternatives: each constructor can fill one and leaves the other
    // unset. Both unset is the guest case.
    std::optional<FacebookInfo> Facebook;
    DeviceInformation DeviceDesc;
    bool LeaderboardEnabled = false;
    // Neither constructor sets it, so it stays unset unless the caller assigns it afterwards. The
    // lower-case first letter is part of the JSON name.
    std::optional<std::string> userID;
    std::optional<std::string> Platform;
    std::optional<AppleInfo> Apple;

    // Both describe this device and ask for leaderboards; a guest passes no social part.
    explicit AuthRequest(std::optional<FacebookInfo> facebook);
    // With these two constructors there is no default one, so a newly built AuthRequest has its
    // device part filled in.
    explicit AuthRequest(AppleInfo apple);

    static constexpr auto Members() {
        return std::tuple{Json::Field("Facebook", &AuthRequest::Facebook),
                          Json::Field("DeviceDesc", &AuthRequest::DeviceDesc),
                          Json::Field("LeaderboardEnabled", &AuthRequest::LeaderboardEnabled),
                          Json::Field("userID", &AuthRequest::userID), Json::Field("Platform", &AuthRequest::Platform),
                          Json::Field("Apple", &AuthRequest::Apple)};
    }
};

// Shared by the guest, account and Facebook sign-in calls, so a change here touches all three.
// ErrorCode and Msg sit beside the identity texts in one record, and each text has to be tested
// before use because nothing here ties it to the error code.
struct GameService::UserAPI::AuthResponse {
    std::optional<std::string> Username;
    std::optional<std::string> Hmac;
    std::optional<std::string> Hmacext;
    std::optional<std::string> UserId;
    std::optional<std::string> Token;
    int32_t ErrorCode = 0;
    std::optional<std::string> Msg;
    static constexpr auto Members() {
        // UserId is the one entry with a second spelling.
        return std::tuple{Json::Field("Username", &AuthResponse::Username), Json::Field("Hmac", &AuthResponse::Hmac),
                          Json::Field("Hmacext", &AuthResponse::Hmacext),
                          Json::Field("UserId", &AuthResponse::UserId, "userid"),
                          Json::Field("Token", &AuthResponse::Token), Json::Field("ErrorCode", &AuthResponse::ErrorCode),
                          Json::Field("Msg", &AuthResponse::Msg)};
    }
};

// Close to AuthRequest::FacebookInfo, but the id is spelled UserID and ExpiresIn is narrower. The
// two types have no conversion between them, so a caller that needs both fills them member by
// member.
struct GameService::UserAPI::FbAuthRequest {
    std::optional<std::string> AccessToken;
    int32_t ExpiresIn = 0;
    std::optional<std::string> SignedRequest;
    std::optional<std::string> UserID;
    static constexpr auto Members() {
        return std::tuple{Json::Field("AccessToken", &FbAuthRequest::AccessToken),
                          Json::Field("ExpiresIn", &FbAuthRequest::ExpiresIn),
                          Json::Field("SignedRequest", &FbAuthRequest::SignedRequest),
                          Json::Field("UserID", &FbAuthRequest::UserID)};
    }
};

struct GameService::UserAPI::GameStats {
    std::optional<std::string> GameName;
    std::optional<std::string> GameId;
    int32_t Count = 0;
    static constexpr auto Members() {
        return std::tuple{Json::Field("GameName", &GameStats::GameName), Json::Field("GameId", &GameStats::GameId),
                          Json::Field("Count", &GameStats::Count)};
    }
};

// A gift entry arrives without content: its fields are private and never read, so only the
// number of entries reaches the client.
struct GameService::UserAPI::SentGiftData {
    // The empty tuple still gives the record a Members() like the others, so it can be used as a
    // list element.
    static constexpr auto Members() { return std::tuple{}; }

private:
    std::optional<std::string> gsGiftId, gsId, giftType, fbid;
    // The attribute quiets the compiler's warning about a private field that nothing uses.
    [[maybe_unused]] int32_t coin = 0;
    std::optional<std::string> expires, senttime, fbReqId;
};

// Hidden in the same way as SentGiftData. The private fields differ a little: name is added and
// senttime is absent.
struct GameService::UserAPI::RecvGiftData {
    static constexpr auto Members() { return std::tuple{}; }

private:
    std::optional<std::string> gsGiftId, gsId, giftType, fbid, name;
    [[maybe_unused]] int32_t coin = 0;
    std::optional<std::string> expires, fbReqId;
};

struct GameService::UserAPI::GiftsInfo {
    int32_t RedeemPeriodReset = 0;
    int32_t RedeemCountRemaining = 0;
    // Unset is not the same as an empty list, so test the optional before asking for its size.
    // With three entries the size is 3, and that is all a reader can learn from it.
    std::optional<std::vector<SentGiftData>> Sent;
    std::optional<std::vector<RecvGiftData>> Recv;
    static constexpr auto Members() {
        // Only the two lists pass a second spelling, in lower case.
        return std::tuple{Json::Field("RedeemPeriodReset", &GiftsInfo::RedeemPeriodReset),
                          Json::Field("RedeemCountRemaining", &GiftsInfo::RedeemCountRemaining),
                          Json::Field("Sent", &GiftsInfo::Sent, "sent"), Json::Field("Recv", &GiftsInfo::Recv, "recv")};
    }
};

struct GameService::UserAPI::LoyaltyTierInfo {
    struct GiftingInfo {
        int32_t Coins = 0;
        int32_t ExpireDelay = 0;
        int32_t SendDelay = 0;
        int32_t RedeemCount = 0;
        int32_t RedeemPeriod = 0;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Coins", &GiftingInfo::Coins), Json::Field("ExpireDelay", &GiftingInfo::ExpireDelay),
                              Json::Field("SendDelay", &GiftingInfo::SendDelay),
                              Json::Field("RedeemCount", &GiftingInfo::RedeemCount),
                              Json::Field("RedeemPeriod", &GiftingInfo::RedeemPeriod)};
        }
    };

    std::optional<std::string> Id;
    std::optional<std::string> WheelId;
    int32_t Rank = 0;
    std::optional<std::string> Name;
    std::optional<std::string> SupportPriority;
    int32_t RequiredLoyaltyPoints = 0;
    int32_t CoinPackageBonusPercent = 0;
    // This and the two limits below are independent numbers. Nothing here keeps the multiplier
    // between the minimum and the maximum, so a reader that relies on that order has to check it.
    int32_t DailyWheelMultiplier = 0;
    int32_t MinimumDailyWheelMultiplier = 0;
    int32_t MaximumDailyWheelMultiplier = 0;
    int32_t ReturnBonusPercent = 0;
    // Optional, so absent gifting data can be told from gifting data whose numbers are all 0.
    std::optional<GiftingInfo> Gifting;
    bool Deleted = false;

    static constexpr auto Members() {
        using R = LoyaltyTierInfo;
        // Id is the only entry with a second spelling, and it differs by more than letter case.
        return std::tuple{Json::Field("Id", &R::Id, "_id"),
                          Json::Field("WheelId", &R::WheelId),
                          Json::Field("Rank", &R::Rank),
                          Json::Field("Name", &R::Name),
                          Json::Field("SupportPriority", &R::SupportPriority),
                          Json::Field("RequiredLoyaltyPoints", &R::RequiredLoyaltyPoints),
                          Json::Field("CoinPackageBonusPercent", &R::CoinPackageBonusPercent),
                          Json::Field("DailyWheelMultiplier", &R::DailyWheelMultiplier),
                          Json::Field("MinimumDailyWheelMultiplier", &R::MinimumDailyWheelMultiplier),
                          Json::Field("MaximumDailyWheelMultiplier", &R::MaximumDailyWheelMultiplier),
                          Json::Field("ReturnBonusPercent", &R::ReturnBonusPercent),
                          Json::Field("Gifting", &R::Gifting),
                          Json::Field("Deleted", &R::Deleted)};
    }
};

struct GameService::UserAPI::UserInfoBooster {
    // Held by value inside the optional, so StoreBooster must be complete here; that is why
    // StoreAPI.h is included and a forward declaration would not do.
    std::optional<StoreAPI::StoreInfo::StoreBooster> booster;
    std::optional<std::string> startTime;
    std::optional<std::string> endTime;
    static constexpr auto Members() {
        return std::tuple{Json::Field("booster", &UserInfoBooster::booster),
                          Json::Field("startTime", &UserInfoBooster::startTime),
                          Json::Field("endTime", &UserInfoBooster::endTime)};
    }
};

// The player profile. Dates and times are texts as the server sends them.
struct GameService::UserAPI::UserInfo {
    std::optional<std::string> ID;
    std::optional<std::string> Username;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::optional<std::string> CreateAt;
    std::optional<std::string> Birthday;
    std::optional<std::string> ActiveTournament;
    // Coins and the members XpLevelStart, XpLevelEnd and Xp are 64 bits wide. Keep local copies
    // just as wide, since an int32_t holds no more than 2147483647.
    int64_t Coins = 0;
    int32_t ConsDays = 0;
    // Unset and empty are different states here, as they are for Devices and Boosters, so a loop
    // has to test the optional first.
    std::optional<std::vector<std::string>> CurrentCohorts;
    int32_t NumOfSessions = 0;
    std::optional<std::string> AvatarUrl;
    std::optional<std::string> FbAvatarUrl;
    int32_t LoyaltyPoints = 0;
    int32_t Tickets = 0;
    std::optional<std::string> FbId;
    bool Disable = false;
    bool FBUser = false;
    bool Paying = false;
    std::optional<std::vector<DeviceInformation>> Devices;
    // The bounds and Xp are stored as given, and nothing here keeps Xp between them. A progress
    // value such as (Xp - XpLevelStart) / (XpLevelEnd - XpLevelStart) must guard against equal
    // bounds: in a default profile both are 0, so it would divide by 0.
    int64_t XpLevelStart = 0;
    int64_t XpLevelEnd = 0;
    int64_t Xp = 0;
    int32_t XpLevel = 0;
    std::optional<std::string> CsNote;
    // The type is written with its class because the member has the same name. A bare GameStats
    // would mean the type at first and the member afterwards, which C++ doesn't allow within one
    // class.
    std::optional<UserAPI::GameStats> GameStats;
    // Separate from LoyaltyTier below: either may be set without the other, and nothing here
    // checks that this id matches the tier's Id.
    std::optional<std::string> LoyaltyTierId;
    std::optional<GiftsInfo> Gifts;
    std::optional<std::string> TierStartDate;
    std::optional<std::string> Email;
    int32_t TotalPurchase = 0;
    int32_t PiggyBankBalance = 0;
    std::optional<std::string> LastPurchaseDate;
    std::optional<LoyaltyTierInfo> LoyaltyTier;
    std::optional<std::string> TimeNow;
    std::optional<std::vector<UserInfoBooster>> Boosters;
    std::optional<std::string> Nickname;
    bool Banned = false;
    std::optional<std::string> AppleId;

    virtual ~UserInfo() = default;
    // A copy of every member.
    virtual UserInfo Clone() const { return *this; }

    // Gifts, Boosters and AppleId pass a second spelling. A class derived from UserInfo inherits
    // this static table, so members it adds are not listed until it defines its own.
    static constexpr auto Members() {
        using R = UserInfo;
        return std::tuple{Json::Field("ID", &R::ID),
                          Json::Field("Username", &R::Username),
                          Json::Field("FirstName", &R::FirstName),
                          Json::Field("LastName", &R::LastName),
                          Json::Field("CreateAt", &R::CreateAt),
                          Json::Field("Birthday", &R::Birthday),
                          Json::Field("ActiveTournament", &R::ActiveTournament),
                          Json::Field("Coins", &R::Coins),
                          Json::Field("ConsDays", &R::ConsDays),
                          Json::Field("CurrentCohorts", &R::CurrentCohorts),
                          Json::Field("NumOfSessions", &R::NumOfSessions),
                          Json::Field("AvatarUrl", &R::AvatarUrl),
                          Json::Field("FbAvatarUrl", &R::FbAvatarUrl),
                          Json::Field("LoyaltyPoints", &R::LoyaltyPoints),
                          Json::Field("Tickets", &R::Tickets),
                          Json::Field("FbId", &R::FbId),
                          Json::Field("Disable", &R::Disable),
                          Json::Field("FBUser", &R::FBUser),
                          Json::Field("Paying", &R::Paying),
                          Json::Field("Devices", &R::Devices),
                          Json::Field("XpLevelStart", &R::XpLevelStart),
                          Json::Field("XpLevelEnd", &R::XpLevelEnd),
                          Json::Field("Xp", &R::Xp),
                          Json::Field("XpLevel", &R::XpLevel),
                          Json::Field("CsNote", &R::CsNote),
                          Json::Field("GameStats", &R::GameStats),
                          Json::Field("LoyaltyTierId", &R::LoyaltyTierId),
                          Json::Field("Gifts", &R::Gifts, "gifts"),
                          Json::Field("TierStartDate", &R::TierStartDate),
                          Json::Field("Email", &R::Email),
                          Json::Field("TotalPurchase", &R::TotalPurchase),
                          Json::Field("PiggyBankBalance", &R::PiggyBankBalance),
                          Json::Field("LastPurchaseDate", &R::LastPurchaseDate),
                          Json::Field("LoyaltyTier", &R::LoyaltyTier),
                          Json::Field("TimeNow", &R::TimeNow),
                          Json::Field("Boosters", &R::Boosters, "boosters"),
                          Json::Field("Nickname", &R::Nickname),
                          Json::Field("Banned", &R::Banned),
                          Json::Field("AppleId", &R::AppleId, "appleid")};
    }
};

struct GameService::UserAPI::UserInfoResponse {
    std::optional<std::string> Msg;
    // Held by value, so assigning an object of a derived class keeps just its UserInfo part.
    // UserInfo declares a destructor and so has no implicit move, which means that moving this
    // reply copies the profile.
    std::optional<UserInfo> User;
    static constexpr auto Members() {
        return std::tuple{Json::Field("Msg", &UserInfoResponse::Msg), Json::Field("User", &UserInfoResponse::User)};
    }
};

struct GameService::UserAPI::UpdateConsDaysRequest {
    std::optional<std::string> hash;
    static constexpr auto Members() { return std::tuple{Json::Field("hash", &UpdateConsDaysRequest::hash)}; }
};

struct GameService::UserAPI::UpdateConsDaysResponse {
    std::optional<std::string> msg;
    // The name is lower-case msg here but Msg in AdvertIdResponse and UserInfoResponse.
    static constexpr auto Members() { return std::tuple{Json::Field("msg", &UpdateConsDaysResponse::msg)}; }
};

struct GameService::UserAPI::AdvertIdRequest {
    // This is the only update body that names the user beside the hash.
    std::optional<std::string> userId;
    std::optional<std::string> hash;
    std::optional<std::string> advertId;
    static constexpr auto Members() {
        return std::tuple{Json::Field("userId", &AdvertIdRequest::userId), Json::Field("hash", &AdvertIdRequest::hash),
                          Json::Field("advertId", &AdvertIdRequest::advertId)};
    }
};

struct GameService::UserAPI::AdvertIdResponse {
    std::optional<std::string> Msg;
    static constexpr auto Members() { return std::tuple{Json::Field("Msg", &AdvertIdResponse::Msg)}; }
};

// The profile updates all answer with an error code and a message.
struct ProfileUpdateReply {
    int32_t errorCode = 0;
    std::optional<std::string> message;
    static constexpr auto Members() {
        // The names are errorCode and message, not ErrorCode and Msg as in AuthResponse, so the
        // two replies can't share one table.
        return std::tuple{Json::Field("errorCode", &ProfileUpdateReply::errorCode),
                          Json::Field("message", &ProfileUpdateReply::message)};
    }
};
// Four empty types over one shape: each inherits Members() but stays distinct, so every call has
// its own callback type. They must follow ProfileUpdateReply, since a base class has to be
// complete.
struct GameService::UserAPI::NicknameResponse : ProfileUpdateReply {};
struct GameService::UserAPI::AvatarResponse : ProfileUpdateReply {};
struct GameService::UserAPI::EmailResponse : ProfileUpdateReply {};
struct GameService::UserAPI::UpdateChosenLeaderboardResponse : ProfileUpdateReply {};

// This and the three requests after it have the same form: a hash plus the one value to change.
// Neither is checked here, so a member the caller forgets simply stays unset.
struct GameService::UserAPI::NicknameRequest {
    std::optional<std::string> hash;
    std::optional<std::string> nickname;
    static constexpr auto Members() {
        return std::tuple{Json::Field("hash", &NicknameRequest::hash), Json::Field("nickname", &NicknameRequest::nickname)};
    }
};

struct GameService::UserAPI::AvatarRequest {
    std::optional<std::string> hash;
    std::optional<std::string> avatarUrl;
    static constexpr auto Members() {
        return std::tuple{Json::Field("hash", &AvatarRequest::hash), Json::Field("avatarUrl", &AvatarRequest::avatarUrl)};
    }
};

struct GameService::UserAPI::EmailRequest {
    std::optional<std::string> hash;
    std::optional<std::string> email;
    static constexpr auto Members() {
        return std::tuple{Json::Field("hash", &EmailRequest::hash), Json::Field("email", &EmailRequest::email)};
    }
};

struct GameService::UserAPI::UpdateChosenLeaderboardRequest {
    std::optional<std::string> hash;
    std::optional<std::string> leaderboardId;
    static constexpr auto Members() {
        return std::tuple{Json::Field("hash", &UpdateChosenLeaderboardRequest::hash),
                          Json::Field("leaderboardId", &UpdateChosenLeaderboardRequest::leaderboardId)};
    }
};

} // namespace Ostrel::GameHub
