/*
 * Lets a script run the lobby art downloader and print the art in place, and builds the manager's
 * templates and the downloader itself. Command splits the arguments; Run starts the downloader's
 * routine and returns a step that is polled until the routine has ended, then prints the new
 * outcomes and the State text. The list of theme-image keys is shared: the listener added at
 * registration appends to it, Run empties it and State prints it.
 */
#include "main/LobbyArtCommands.h"

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/SoundLibrary.h"
#include "events/lobby/ThemeImageDownloadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "games/bundles/AssetBundleManager.h"
#include "games/bundles/DownloadAssetBundles.h"
#include "main/ScriptDriver.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/LoadedBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::AssetBundleManager;
using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::ThemeImageDownloadedEvent;
using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// The theme-image keys posted since the program started, in order.
std::vector<std::string>& ThemeImageKeys() {
    static std::vector<std::string> keys;
    return keys;
}

// The dispatcher hands over the base event type, so the cast finds the key; an event of another
// type is ignored.
struct ThemeImageListener {
    void Heard(const Ostrel::Events::IEvent& event) {
        if (auto* e = dynamic_cast<const ThemeImageDownloadedEvent*>(&event)) ThemeImageKeys().push_back(e->themeImageKey);
    }
};

DownloadAssetBundles* Downloader() {
    auto* engine = Platform::Engine::Current();
    return engine ? engine->FindFirst<DownloadAssetBundles>() : nullptr;
}

// Reads the name of the skeleton data on the graphic. A null graphic, or one without data, gives
// "(scene art)", so callers need no check of their own.
std::string Art(Platform::UI::SkeletonAnimation* graphic) {
    return graphic && graphic->skeletonData ? graphic->skeletonData->name : "(scene art)";
}

std::string State() {
    std::ostringstream out;
    auto* manager = AssetBundleManager::Instance();
    out << "  lobbyart: " << Platform::Bundles::LoadedBundles::CountEverywhere() << " bundles loaded, "
        << Platform::Bundles::BundleCache().Keys().size() << " cached";
    out << "\n  theme pictures: " << ThemeImageKeys().size();
    for (const auto& key : ThemeImageKeys()) out << " " << key;
    // The music line is left out unless the audio manager, its library, the lobby sound and its
    // clip all exist.
    if (auto* audio = AudioManager::Instance(); audio && audio->soundLibrary) {
        auto music = audio->soundLibrary->GetSoundData(AudioId::MUSIC_LOBBY);
        // Adding 0.5 before the cast rounds to the nearest percent: a volume of 0.126 becomes 13.1
        // and prints as 13%.
        if (music && music->audioClip)
            out << "\n  lobby music: " << music->audioClip->name << " at " << static_cast<int>(music->volume * 100 + 0.5f)
                << "%";
    }
    // Without a manager the report ends here, after the counts, the theme keys and the music, and
    // is still printed.
    if (manager) {
        out << "\n  banner: " << Art(AssetBundleManager::GraphicOf(manager->bannerTemplate))
            << "; event banner: " << Art(AssetBundleManager::GraphicOf(manager->eventBannerTemplate));
        out << "\n  glows loaded: " << (manager->glowsLoaded ? "yes" : "no")
            << "; event lobby loaded: " << (manager->isEventLobbyLoaded ? "yes" : "no");
    }
    return out.str();
}

Step Run(const std::string& version, const std::string& theme, const Output& output) {
    Step step;
    auto* downloader = Downloader();
    if (!downloader) {
        output("  lobbyart: the lobby scene carries no downloader (after the boot)");
        return step;
    }
    if (version.empty()) {
        output("  usage: lobbyart run VERSION [THEME]");
        return step;
    }
    // One run at a time: a second would empty the key list and mix its outcomes with those of the
    // run still going.
    if (downloader->IsRunning()) {
        output("  lobbyart: a download run is under way already");
        return step;
    }
    // The outcome list can still hold lines of earlier runs. Its size now marks where this run
    // begins: with 4 lines there already, printing starts at index 4.
    const auto from = downloader->Outcomes().size();
    // Emptied before the routine starts, so the report at the end lists the keys posted from this
    // run on.
    ThemeImageKeys().clear();
    downloader->Init(version);
    downloader->cachedThemeName = theme;
    // The shared pointer lets copies of the step's condition poll the same routine handle, and
    // keeps the handle alive after this function has returned.
    auto handle = std::make_shared<Platform::RoutineHandle>(downloader->StartRoutine(downloader->GetAllAssetBundles()));
    Platform::Weak<DownloadAssetBundles> watched(downloader);
    step.timeoutSeconds = 120;
    step.onTimeout = "  lobbyart: the run did not end within 120 s";
    // Prints nothing until the routine has stopped. The downloader is held weakly: if it is gone
    // by then, its outcomes are skipped but the state is still printed and the wait ends.
    step.doneWhen = [handle, watched, from, output] {
        if (handle->IsRunning()) return false;
        if (auto* d = watched.Get())
            for (auto i = from; i < d->Outcomes().size(); ++i) output("  " + d->Outcomes()[i]);
        output(State());
        return true;
    };
    return step;
}

Step Command(const std::string& args, const Output& output) {
    std::istringstream in(args);
    std::string verb, version;
    in >> verb >> version;
    // The theme is the rest of the line, so it may hold spaces: "run 7 Gold Rush" gives version 7
    // and theme "Gold Rush". With nothing after the version it stays empty.
    std::string theme;
    std::getline(in >> std::ws, theme);
    if (verb == "run") return Run(version, theme, output);
    if (verb == "show") {
        output(State());
        return {};
    }
    output("  usage: lobbyart run VERSION [THEME] | show");
    return {};
}

Platform::UI::SkeletonAnimation* Figure(const char* name, Platform::GameObject* parent) {
    return Platform::GameObject::Create(name, parent)->AddComponent<Platform::UI::SkeletonAnimation>();
}

} // namespace

DownloadAssetBundles* BuildLobbyArtScene() {
    // The manager instance must exist before this is called, as the templates are hung under its
    // object.
    auto* manager = AssetBundleManager::Instance();
    auto* templates = Platform::GameObject::Create("LobbyArtTemplates", &manager->Object());
    // The parent is switched off before the figures are made, so the templates do not show in the
    // scene while they wait to be copied.
    templates->SetActive(false);
    manager->bannerTemplate = &Figure("MachineBannerTemplate", templates)->Object();
    manager->eventBannerTemplate = &Figure("EventBannerTemplate", templates)->Object();
    // The glow fields take the animation component itself, while the banner fields above take the
    // object that carries it.
    manager->eventGlows = Figure("EventGlows", templates);
    manager->squareEventGlows = Figure("SquareEventGlows", templates);
    return Platform::GameObject::Create("DownloadAssetBundles")->AddComponent<DownloadAssetBundles>();
}

void RegisterLobbyArtScriptCommands() {
    // The callback keeps the listener's address, so the listener is static and outlives this call.
    // The flag lets only the first call add it; a second listener would record each key twice.
    static ThemeImageListener listener;
    static bool listening = false;
    if (!std::exchange(listening, true))
        Ostrel::Events::EventDispatcher::AddListener(ToString(Morrowgate::KestroCasino::BrindelEventType::THEME_IMAGE_DOWNLOADED),
                                                 Ostrel::Events::Callback(&listener, &ThemeImageListener::Heard));
    ScriptDriver::RegisterExtension(
        "lobbyart",
        {"Lobby",
         {{"run VERSION [THEME]", "download every lobby art bundle of that version (and theme) and print what was applied"},
          {"show", "print the lobby art now in place"}}},
        Command);
}

} // namespace Kestro
