/*
 * Reports on the content-bundle cache and the lobby's icon stages, and lets a script wait for a
 * stage to end. StageWatch listens to the stage events and counts successful ends for the whole
 * process, while run counts and download figures are read from the catalogue when asked. The
 * commands and the listener share that one watch, so it has to exist before the first event it
 * should count, which is why registration creates it.
 */
#include "main/BundleCommands.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"
#include "main/ScriptDriver.h"
#include "platform/bundles/BundleCache.h"

namespace Kestro {
namespace {

// Which stages have ended (posted true) in this process.
class StageWatch {
public:
    // Created on the first call and kept until the process exits, so the this pointer held by its
    // event callbacks stays valid while the program runs.
    static StageWatch& Get() {
        static StageWatch watch;
        return watch;
    }
    // One handler serves all three events. The event's type string is the counting key, and a cast
    // finds the concrete event to read its flag from. An event posted with false leaves the count
    // alone, so false followed by true counts as one end.
    void On(const Ostrel::Events::IEvent& event) {
        const std::string key = event.GetEventType();
        bool loaded = false;
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent*>(&event)) loaded = e->areIconsLoaded;
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded*>(&event)) loaded = e->areIconsLoaded;
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent*>(&event)) loaded = e->areIconsLoaded;
        if (loaded) ++ended[key];
    }
    int Ended(const std::string& key) const {
        auto found = ended.find(key);
        return found == ended.end() ? 0 : found->second;
    }

private:
    StageWatch() {
        for (auto* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, Ostrel::Events::Callback(this, &StageWatch::On));
    }
    // These strings must equal those returned by EventOf, since both sides use them as keys into
    // the same counts.
    static constexpr const char* kKeys[] = {"INITIAL_MACHINE_ICONS_LOADED", "MAIN_LOBBY_MACHINE_ICONS_LOADED",
                                            "REMAINING_MACHINE_ICONS_LOADED"};
    std::map<std::string, int> ended;
};

// Maps a stage name to its event key. An unknown name gives an empty string, which Command uses to
// reject the wait and print the usage line.
std::string EventOf(const std::string& stage) {
    if (stage == GameDataManager::INITIAL) return "INITIAL_MACHINE_ICONS_LOADED";
    if (stage == GameDataManager::MAIN_LOBBY_GAMES) return "MAIN_LOBBY_MACHINE_ICONS_LOADED";
    if (stage == GameDataManager::REMAINING) return "REMAINING_MACHINE_ICONS_LOADED";
    return {};
}

std::string List() {
    Platform::Bundles::BundleCache cache;
    std::ostringstream out;
    std::uintmax_t total = 0;
    const auto keys = cache.Keys();
    for (const auto& key : keys) {
        // The error code overload keeps a file that can't be read, such as one removed after the
        // keys were listed, from throwing. It is shown with 0 bytes and still counted: one file of
        // 1000 bytes and one unreadable give "2 cached, 1000 bytes".
        std::error_code ec;
        const auto size = std::filesystem::file_size(cache.FileFor(key), ec);
        total += ec ? 0 : size;
        out << "  " << key.Hex() << Platform::Bundles::BundleCache::kExtension << "  " << (ec ? 0 : size) << " bytes\n";
    }
    out << "  bundles: " << keys.size() << " cached, " << total << " bytes, in " << cache.Folder().string();
    return out.str();
}

std::string Stages(GameDataManager& catalogue) {
    std::ostringstream out;
    const auto& watch = StageWatch::Get();
    // The order matters, because the same index picks the stage's entry in downloadTry.
    const char* names[] = {GameDataManager::INITIAL, GameDataManager::MAIN_LOBBY_GAMES, GameDataManager::REMAINING};
    for (std::size_t i = 0; i < 3; ++i)
        out << "  " << names[i] << ": " << catalogue.downloadTry[i] << " runs, " << watch.Ended(EventOf(names[i])) << " ended\n";
    out << "  current: " << (catalogue.currentBundle.empty() ? "none" : catalogue.CurrentBundleDisplayName()) << " "
        << catalogue.currentBundleCounter << " / " << catalogue.currentBundleMax << "\n";
    auto& downloader = catalogue.Downloader();
    using Platform::Bundles::BundleOrigin;
    out << "  icon records: " << catalogue.newMachineIcons.size() << "\n";
    out << "  bundles: " << downloader.FinishedCount(BundleOrigin::Network) << " downloaded, "
        << downloader.FinishedCount(BundleOrigin::Cache) << " from the cache, " << downloader.FinishedCount(BundleOrigin::Loaded)
        << " already loaded, " << downloader.FinishedCount(BundleOrigin::None) << " failed, " << downloader.InFlightCount()
        << " on their way";
    return out.str();
}

ScriptDriver::Step Command(const std::string& args, const ScriptDriver::Output& output) {
    (void)StageWatch::Get();
    std::istringstream in(args);
    std::string verb, stage;
    in >> verb >> stage;
    auto* catalogue = GameDataManager::Instance();
    if (verb == "list") {
        output(List());
        return {};
    }
    if (verb == "stages") {
        output(catalogue ? Stages(*catalogue) : "  bundles: no catalogue yet");
        return {};
    }
    if (verb == "wait" && !EventOf(stage).empty()) {
        const std::string key = EventOf(stage);
        // Taken when the command starts. With 0 earlier ends the step waits for the count to reach
        // 1; with 2 it is done at the first check.
        const int before = StageWatch::Get().Ended(key);
        ScriptDriver::Step step;
        // A stage that has ended already counts; otherwise the next end does.
        step.doneWhen = [key, before] { return before > 0 || StageWatch::Get().Ended(key) > before; };
        step.timeoutSeconds = 120;
        step.onTimeout = "(the " + stage + " stage did not end in time)";
        return step;
    }
    output("  usage: bundles list | stages | wait initial|mainLobbyGames|remaining");
    return {};
}

} // namespace

void RegisterBundleScriptCommands() {
    // Listening from the start, so a stage that ends before the first command is counted.
    (void)StageWatch::Get();
    ScriptDriver::RegisterExtension(
        "bundles",
        {"Lobby",
         {{"list", "print the content-bundle cache: each file with its size"},
          {"stages", "print the icon stages' run and end counts, the current stage's count and the icon records"},
          {"wait initial|mainLobbyGames|remaining", "wait until that icon stage has ended"}}},
        Command);
}

} // namespace Kestro
