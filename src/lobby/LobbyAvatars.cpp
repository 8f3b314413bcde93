// The avatar table built at each lobby load, the player's profile picture, and the icon files of
// the app data folder that the table reads. Icon names come from the server's manifest: each
// must be a plain file name, so none reaches outside the data folder.
#include <fstream>
#include <mutex>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/FacebookHandler.h"
#include "events/app/UserProfilePicLoadedEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "lobby/LobbyManager.h"
#include "platform/bundles/BundleReader.h"
#include "platform/engine/Engine.h"
#include "platform/net/NetServices.h"
#include "platform/storage/AppData.h"

using Morrowgate::KestroCasino::FacebookHandler;
using Morrowgate::KestroCasino::UserProfilePicLoadedEvent;
using Ostrel::Logging::OstrelLogger;

namespace {

// Avatar names from the server carry this folder, but the files lie directly in the data folder:
// "profile/a.png" is kept on disk as "a.png".
constexpr std::string_view kProfileFolder = "profile/";

// The size given to a loaded texture, chosen by the kind of icon and not by the picture's own
// dimensions.
struct IconSize {
    int width;
    int height;
};

// The flags have a fixed precedence: an avatar is 150 by 150 whatever the other two say, then
// square or not is decided, then logo or not. A logo that is not square gets 410 by 231.
IconSize SizeOf(bool isLogo, bool isSquare, bool isAvatar) {
    if (isAvatar) return {150, 150};
    if (isSquare) return isLogo ? IconSize{266, 160} : IconSize{260, 350};
    return isLogo ? IconSize{410, 231} : IconSize{410, 900};
}

// Callers append the file name directly, with no separator added, so the configured value must
// bring its own. Empty when there is no manager.
std::string MachineIconServer() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? root->Config().MachineIconServer : std::string();
}

void PostPicLoaded() { Ostrel::Events::EventDispatcher::TriggerEvent(UserProfilePicLoadedEvent(true)); }

// The texture of an icon file, at the kind's size; null when the file is missing or no picture.
Platform::UI::Texture2DPtr ReadIcon(const std::string& iconName, IconSize size) {
    // Must come before the name is joined to the data path, since a name with folders in it could
    // lead elsewhere. An empty name refused here returns null without a log line.
    if (!Platform::Bundles::IsPlainMemberName(iconName)) {
        if (!iconName.empty()) OstrelLogger::Warning("LobbyManager - an icon name that is no plain file name was refused");
        return nullptr;
    }
    std::ifstream in(Platform::AppData::Path() / iconName, std::ios::binary);
    if (!in) return nullptr;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = Platform::UI::Texture2D::LoadImage(iconName, bytes);
    if (!loaded) return nullptr;
    // The size is set on a copy, and replaces the width and height that came from decoding.
    auto texture = std::make_shared<Platform::UI::Texture2D>(*loaded);
    texture->width = size.width;
    texture->height = size.height;
    return texture;
}

} // namespace

// Keys are full addresses, server plus name, because WaitToOverrideAvatar looks them up by the
// player's AvatarUrl. An icon whose file cannot be read still gets an entry, holding null, so
// lookups must test the sprite as well as the key.
void LobbyManager::BuildAvatarTable() {
    avatarSprites.clear();
    const std::string server = MachineIconServer();
    for (const auto& version : serverAvatarImageJson.IconVersionDetails)
        for (const auto& avatar : version.Avatars) {
            // Keeps substr within range, as it throws when the start lies past the end. A name of
            // exactly eight characters passes and leaves an empty file name, which yields a null
            // sprite.
            if (avatar.AvatarIcon.size() < kProfileFolder.size()) continue;
            const std::string key = server + avatar.AvatarIcon;
            // The same avatar may be listed in several versions; the first listing is kept and the
            // file is not read again.
            if (avatarSprites.count(key)) continue;
            avatarSprites[key] = LoadIconSprite(avatar.AvatarIcon.substr(kProfileFolder.size()), false, false, true);
        }
}

// Without a Facebook login there is no picture to wait for, so listeners are told at once. With
// one, the picture is fetched, and the override routine starts only if the player's avatar differs
// from the Facebook one.
void LobbyManager::SetUserAvatar() {
    if (CurrentLoginType() != LoginType::Facebook) {
        PostPicLoaded();
        return;
    }
    auto* social = FacebookHandler::Instance();
    social->FetchProfilePicUrl();
    const auto* info = app ? &app->UserInfo() : nullptr;
    if (info && *info && (*info)->AvatarUrl != (*info)->FbAvatarUrl) {
        // Ends a wait left from an earlier call, so two routines never compete to override the
        // picture.
        avatarOverrideRoutine_.Stop();
        avatarOverrideRoutine_ = StartRoutine(WaitToOverrideAvatar());
    }
}

// Polls every half second in real time until the Facebook picture is in, then puts the chosen
// avatar over it. The picture is tested before the deadline, so one found at the last poll still
// counts. On a timeout no event is posted from here.
Platform::Routine LobbyManager::WaitToOverrideAvatar() {
    const double deadline = Owner().RealTimeSinceStart() + avatarOverrideWaitSeconds;
    while (!FacebookHandler::Instance()->picDownloaded) {
        if (Owner().RealTimeSinceStart() >= deadline) {
            OstrelLogger::Warning("LobbyManager - the profile picture did not arrive; the avatar is not overridden");
            co_return;
        }
        co_await Platform::Wait::RealSeconds(0.5);
    }
    // Read after the wait, so an avatar chosen meanwhile is the one used. The conditional yields a
    // temporary copy, which the const reference keeps alive until the routine ends.
    const auto& info = app ? app->UserInfo() : std::optional<Morrowgate::KestroCasino::App::UserInfoRecord>{};
    if (!info || !info->AvatarUrl) co_return;
    auto found = avatarSprites.find(*info->AvatarUrl);
    if (found == avatarSprites.end() || !found->second) co_return;
    // The sprite's name is the icon's file name, from which the texture is read again. If that
    // fails, the Facebook picture stays and the event below is still posted.
    if (auto texture = ReadIcon(found->second->name, SizeOf(false, false, true)))
        FacebookHandler::Instance()->OverrideProfilePicture(texture);
    PostPicLoaded();
}

Platform::UI::SpritePtr LobbyManager::LoadIconSprite(const std::string& iconName, bool isLogo, bool isSquare,
                                                     bool isAvatar) {
    const IconSize size = SizeOf(isLogo, isSquare, isAvatar);
    // The file is read only to prove that it holds a picture; the texture is then dropped, and the
    // sprite carries just name and size.
    if (!ReadIcon(iconName, size)) return nullptr;
    // The whole texture, pivot at the lower-left corner.
    return std::make_shared<const Platform::UI::Sprite>(
        Platform::UI::Sprite{iconName, {float(size.width), float(size.height)}, {0, 0}, nullptr});
}

Platform::UI::Texture2DPtr LobbyManager::LoadIconTexture(const std::string& iconName, bool isLogo, bool isSquare) {
    return ReadIcon(iconName, SizeOf(isLogo, isSquare, false));
}

// The name is taken by value because the routine outlives the caller's statement. Nothing is
// returned: a failed download leaves the disk as it was.
Platform::Routine LobbyManager::DownloadImageFromIconServer(std::string imageFileName) {
    struct Arrival {
        std::mutex lock;
        std::optional<Platform::Net::HttpResponse> response;
    };
    // Shared by the routine and the HTTP callback, so it lives until both are done with it, even
    // if the routine is stopped first. The lock allows the answer to arrive on another thread.
    auto arrival = std::make_shared<Arrival>();
    auto client = Platform::Net::SharedHttpClient();
    const std::string address = MachineIconServer() + imageFileName;
    if (!client || MachineIconServer().empty()) co_return;
    client->Send(Platform::Net::HttpRequest(Platform::Net::HttpVerb::Get, address), [arrival](Platform::Net::HttpResponse r) {
        std::lock_guard guard(arrival->lock);
        arrival->response = std::move(r);
    });
    auto ready = [arrival] {
        std::lock_guard guard(arrival->lock);
        return arrival->response.has_value();
    };
    co_await Platform::Wait::Until(ready);
    std::string bytes;
    {
        std::lock_guard guard(arrival->lock);
        const auto& response = *arrival->response;
        // A transfer that succeeded can still carry an error page, so the status is tested too,
        // and the body must decode as a picture. Otherwise a bad answer would overwrite a good
        // icon file.
        if (response.kind != Platform::Net::HttpResultKind::Success || response.statusCode >= 400 ||
            !Platform::UI::Texture2D::LoadImage(imageFileName, response.body)) {
            OstrelLogger::Warning("LobbyManager - no icon from " + Ostrel::Web::PageAddress::LogForm(address));
            co_return;
        }
        // Copied out so that the lock is released before the slower disk write.
        bytes = response.body;
    }
    WriteToDisk(bytes, imageFileName);
}

// Cuts the profile folder first, as its slash would fail the plain-name test. This gives the same
// file name that BuildAvatarTable reads: "profile/a.png" is written as "a.png". An existing file
// of that name is replaced.
bool LobbyManager::WriteToDisk(const std::string& bytes, std::string fileName) {
    if (fileName.rfind(kProfileFolder, 0) == 0) {
        fileName.erase(0, kProfileFolder.size());
        OstrelLogger::Warning("LobbyManager - icon file " + fileName);
    }
    if (!Platform::Bundles::IsPlainMemberName(fileName)) {
        OstrelLogger::Error("LobbyManager - an icon file name that is no plain file name was refused");
        return false;
    }
    std::ofstream out(Platform::AppData::Path() / fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since writing to an unopened stream sets its
    // error state.
    if (!out) {
        OstrelLogger::Error("LobbyManager - the icon file could not be written");
        return false;
    }
    return true;
}

// A reply without a message is reported with an empty text; the flag true marks success, and
// AdvertIdChangeFailure sends the same event with false.
void LobbyManager::AdvertIdChanged(const Ostrel::GameHub::WebRequestResultPtr&,
                                   const std::optional<Ostrel::GameHub::GameService::StatusResponse>& reply) {
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUserChangedAdvertIDs(reply && reply->Msg ? *reply->Msg : std::string(), true);
}

void LobbyManager::AdvertIdChangeFailure(const Ostrel::GameHub::WebRequestResultPtr&, const std::string& message) {
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUserChangedAdvertIDs(message, false);
}
