/*
 * Gives scripts a link command that hands a URL to the engine as an activated deep link and
 * reports what came of it. Link compares the router's state before and after the call, while a
 * watcher started by the first URL relays router log lines and a fixed set of events from then on.
 * The state form just reads the router and starts no watcher.
 */
#include "main/RouterCommands.h"

#include <memory>
#include <string>

#include "events/lobby/OpenGameListEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/router/URLHandler.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Kestro {
namespace {

using Output = ScriptDriver::Output;
using Step = ScriptDriver::Step;

// Prints the router's log lines and the events its actions post (whoever posts them), for the
// rest of the run.
class RouterWatch {
public:
    explicit RouterWatch(Output output) : output_(std::move(output)) {
        // The sink and the listeners hold this object's address, so it must stay in place while
        // they are registered; Watch keeps it alive for that reason.
        sink_ = Platform::Log::AddSink([this](const Platform::Log::Entry& entry) {
            static constexpr std::string_view kPrefix = "URLHandler - ";
            if (entry.message.starts_with(kPrefix)) output_("  router: " + entry.message.substr(kPrefix.size()));
        });
        for (auto key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, {this, &RouterWatch::Heard});
    }

private:
    static constexpr const char* kKeys[] = {"DEEPLINKS_COMPLETE", "OPEN_GAME_LIST",  "OPEN_FAVORITES",
                                            "VAULT_DEEPLINK",     "VIP_DEEPLINK",    "NAVIGATION_HOME",
                                            "LOAD_GAME_REQUEST",  "MARKETING_EVENTS_ALLOWED"};

    void Heard(const Ostrel::Events::IEvent& event) {
        std::string line = "  link watch: " + event.GetEventType();
        // The cast gives null for the other events, which print their type alone.
        if (auto* open = dynamic_cast<const Morrowgate::KestroCasino::OpenGameListEvent*>(&event)) line += " " + open->item;
        output_(line);
    }

    Output output_;
    Platform::Log::SinkHandle sink_;
};

void Watch(const Output& output) {
    // Never destroyed: it listens until the program ends.
    static RouterWatch* watch = nullptr;
    // The watcher keeps the output of the first call; later calls leave it as it is.
    if (!watch) watch = new RouterWatch(output);
}

Step Link(const std::string& args, const Output& output) {
    auto* engine = Platform::Engine::Current();
    if (!engine) {
        output("  link: no engine yet");
        return {};
    }
    auto* router = URLHandler::Instance();
    if (args == "state") {
        // Without a router this reads as links waiting, 0 queued and an idle runner.
        output(std::string("  link: ") + (router && router->MayProcessLinks() ? "links may run" : "links wait") + ", " +
               std::to_string(router ? router->QueuedCount() : 0) + " queued, runner " +
               (router && router->IsRunning() ? "running" : "idle"));
        return {};
    }
    if (args.empty()) {
        output("  usage: link URL | link state");
        return {};
    }
    // Must come before the activation, or whatever the router logs or posts during that call would
    // be missed.
    Watch(output);
    const size_t before = router ? router->QueuedCount() : 0;
    const bool wasRunning = router && router->IsRunning();
    engine->ActivateDeepLink(args);
    // The router may start its runner within the call and take the link off the queue, leaving the
    // count unchanged. So a change from idle to running counts as well: 0 queued and idle before,
    // 0 queued and running after is reported as queued.
    const bool queued = router && (router->QueuedCount() > before || (!wasRunning && router->IsRunning()));
    output(queued ? "  link: the router queued it" : "  link: the router dropped it");
    return {};
}

} // namespace

void RegisterRouterScriptCommands() {
    ScriptDriver::RegisterExtension(
        "link",
        {"Lobby",
         {{"URL", "the platform activates the link (as OnDeepLinkActivated); the router's steps are printed from then on"},
          {"state", "whether links may run now, how many wait, and whether the runner runs"}}},
        Link);
}

} // namespace Kestro
