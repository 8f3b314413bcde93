// The theme's audio file: fetched once into the bundle cache and read from there afterwards.
//
// The location comes from the server and becomes a path, so it is confined to the cache folder.
// An answer that is not MPEG audio is not kept: the file's presence alone decides that it is never
// fetched again.
#include <system_error>

#include "framework/core/WebRequestAwaiter.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "lobby/LobbyManager.h"
#include "platform/audio/MpegAudio.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebRequestOperation.h"
#include "platform/storage/AppData.h"

using Ostrel::Logging::OstrelLogger;
namespace fs = std::filesystem;

// The result holds either a path or an error; callers must test the path before using it.
Platform::ConfinedPath::Resolved LobbyManager::ThemeAudioPath(const std::string& audioLocation) {
    return Platform::ConfinedPath::Resolve(Platform::AppData::Path(), kThemeAudioFolder, audioLocation);
}

// Plays the stored file if there is one and the theme version has not risen; otherwise downloads,
// checks, stores and only then sets the clip. The strings are taken by value because the coroutine
// outlives its caller's arguments.
Platform::Routine LobbyManager::DownloadThemeAudio(std::string themesURL, std::string audioKey, std::string audioLocation) {
    (void)audioKey;
    const auto resolved = ThemeAudioPath(audioLocation);
    if (!resolved.path) {
        OstrelLogger::Error("LobbyManager - the theme audio location was refused: " + resolved.error);
        co_return;
    }
    const fs::path path = *resolved.path;
    const std::string clipName = "file://" + path.string();
    std::error_code ec;
    // The status is read without following links, so a symbolic link at this path does not count
    // as a stored file. A missing file raises no exception and leads to the download.
    const bool stored = fs::symlink_status(path, ec).type() == fs::file_type::regular;

    // A raised theme version passes over the stored file and fetches it again.
    if (stored && !isThemeVersionIncremented) {
        auto bytes = Platform::ConfinedPath::Read(path);
        auto clip = bytes ? Platform::Audio::Mpeg::Parse(*bytes, clipName) : std::nullopt;
        if (!clip) {
            OstrelLogger::Warning("LobbyManager - the stored theme audio is not MPEG audio");
            co_return;
        }
        themeAudio = std::move(clip);
        co_return;
    }

    std::string error;
    if (!Platform::ConfinedPath::MakeFolders(Platform::AppData::Path(), path, error)) {
        OstrelLogger::Error("LobbyManager - the theme audio folder could not be made: " + error);
        co_return;
    }
    // The two parts are joined as they come, so one of them must bring the slash between them.
    const std::string address = themesURL + audioLocation;
    // The answer's size is limited by the same constant that ConfinedPath defines for files.
    auto request = Platform::Net::WebRequestOperation::Send(
        Owner(), Platform::Net::HttpRequest(Platform::Net::HttpVerb::Get, address, {}, {}, std::nullopt,
                                            Platform::ConfinedPath::kMaxFileBytes));
    co_await Ostrel::Core::ExtensionMethods::GetAwaiter(request);
    const auto& response = request->Response();
    if (response.kind != Platform::Net::HttpResultKind::Success || response.statusCode < 200 ||
        response.statusCode >= 300) {
        OstrelLogger::Warning("LobbyManager - no theme audio from " + Ostrel::Web::PageAddress::LogForm(address));
        co_return;
    }
    // Parsed before it is written, so a server's error page sent with status 200 never reaches the
    // disk.
    auto clip = Platform::Audio::Mpeg::Parse(response.body, clipName);
    if (!clip) {
        OstrelLogger::Warning("LobbyManager - the theme audio from " + Ostrel::Web::PageAddress::LogForm(address) +
                              " is not MPEG audio; it is not kept");
        co_return;
    }
    if (!Platform::ConfinedPath::Write(path, response.body, error)) {
        OstrelLogger::Error("LobbyManager - the theme audio could not be stored: " + error);
        co_return;
    }
    // Set last: a refused answer or a failed write leaves the clip that was there before.
    themeAudio = std::move(clip);
}
