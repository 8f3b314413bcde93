/*
 * Connects the application's own socket from a script and asks a simulator's admin interface to
 * disturb that connection. The simulator verbs share one helper that posts JSON over HTTP and
 * waits for the reply. Connecting hands the session hash to the application and waits for both a
 * live socket and a session id, while the state verb prints at once. The server address comes from
 * the root manager's configuration, so connecting and the simulator verbs need that manager first.
 */
#include "main/DemoConnection.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "framework/core/OstrelManager.h"
#include "main/ScriptDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/NetServices.h"
#include "server/socket/SocketIoManager.h"
#include "ui/connection/PoorNetworkHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace Kestro {
namespace {

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::SocketIoManager;

// An empty result covers both a missing root manager and an unset address, so callers test one
// condition. It is read again on each call and not cached, which lets a command work once the boot
// has supplied the address.
std::string ServerUrl() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? root->Config().GameHubServer : std::string();
}

// One call of the simulator's admin interface; the step waits for its answer.
ScriptDriver::Step Admin(const std::string& path, const nlohmann::json& body, const std::string& what,
                         const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    auto client = Platform::Net::SharedHttpClient();
    if (!client || ServerUrl().empty()) {
        output("  connection: no simulator to ask");
        return step;
    }
    // Atomics let the reply be delivered on a different thread from the one that polls the step.
    // They are shared because both sides use them after this function has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto status = std::make_shared<std::atomic<int>>(0);
    client->Send(Platform::Net::HttpRequest(Platform::Net::HttpVerb::Post, ServerUrl() + "/__admin" + path,
                                            {{"Content-Type", "application/json"}}, body.dump(),
                                            std::chrono::seconds(5)),
                 [done, status](Platform::Net::HttpResponse response) {
                     // A transport failure has no HTTP status, so -1 stands in and falls outside
                     // the success range. The status is stored before the done flag; the other way
                     // round, the step could see the flag and still read the initial 0.
                     status->store(response.kind == Platform::Net::HttpResultKind::Success ? response.statusCode : -1);
                     done->store(true);
                 });
    // The result is printed here and not in the HTTP callback, so the output is called by whoever
    // polls the step. A status of 204 counts as success; 404 and -1 count as failure.
    step.doneWhen = [done, status, what, output] {
        if (!done->load()) return false;
        output(status->load() >= 200 && status->load() < 300 ? "  simulator: " + what
                                                             : "  simulator: could not " + what);
        return true;
    };
    return step;
}

using Morrowgate::KestroCasino::App;

ScriptDriver::Step Connect(const std::string& hash, const ScriptDriver::Output& output) {
    ScriptDriver::Step step;
    if (ServerUrl().empty() || hash.empty()) {
        output("  usage: connection connect HASH (after the boot)");
        return step;
    }
    App* app = App::Instance();
    ConnectionHelper* helper = app ? app->connectionHelper() : nullptr;
    // Application, helper and socket are checked in turn before anything is changed, so a failed
    // command leaves the old hash in place.
    if (!helper || !helper->SocketIo()) {
        output("  connection: no application object to connect with");
        return step;
    }
    // A developer tool: the session hash is the script's, not a sign-in's.
    app->SetAuthHash(hash);
    // The application already holds the hash when the connection starts, so both work with the
    // same session. The helper decides whether this counts as a new session.
    helper->SocketIo()->Connect(ServerUrl(), hash, helper->DetermineNewSessionStatus());
    // The helper may be destroyed while the script waits. The weak pointer then reads as null, the
    // condition stays false and the time limit ends the wait.
    Platform::Weak<ConnectionHelper> watched(helper);
    step.doneWhen = [watched, output] {
        auto* h = watched.Get();
        // A connected socket alone is not enough: the session id must also have been filled in, or
        // the line below would have nothing to show.
        if (!h || !h->SocketIo() || !h->SocketIo()->IsConnected() || h->Session_Id.empty()) return false;
        // Prints the first four characters, enough to tell sessions apart without putting the
        // whole id in the output.
        output("  connection: connected, session " + h->Session_Id.substr(0, 4) + "...");
        return true;
    };
    step.timeoutSeconds = 10;
    step.onTimeout = "  connection: no connection in time";
    return step;
}

// Works before the boot too: a missing application or socket prints "none", and a missing engine
// or overlay prints as hidden.
void State(const ScriptDriver::Output& output) {
    App* app = App::Instance();
    SocketIoManager* socket = app ? app->SocketIo() : nullptr;
    std::string line = std::string("  connection: socket ") + (socket ? ToString(socket->SocketState()) : "none");
    auto* engine = Platform::Engine::Current();
    auto* overlay = engine ? engine->FindFirst<PoorNetworkHandler>() : nullptr;
    // The handler can exist while its overlay is not on screen, so the background object's active
    // flag decides.
    line += overlay && overlay->whiteBG.Get() && overlay->whiteBG.Get()->ActiveSelf() ? ", overlay shown" : ", overlay hidden";
    if (auto* popups = PopupManager::Instance()) {
        // Adds a part for each of these dialogs that is active, so the line can name both, one or
        // neither.
        for (DialogName name : {DialogName::LOST_CONNECTION, DialogName::SESSION_ENDED})
            if (popups->GetActiveDialog(name)) line += ", dialog " + std::string(ToString(name));
    }
    output(line);
}

ScriptDriver::Step Connection(const std::string& args, const ScriptDriver::Output& output) {
    std::istringstream in(args);
    std::string verb, word;
    int count = 0;
    in >> verb;
    if (verb == "connect") {
        in >> word;
        return Connect(word, output);
    }
    if (verb == "drop") return Admin("/socket/disconnect", {{"how", "drop"}}, "dropped the socket", output);
    if (verb == "refuse") {
        in >> count;
        return Admin("/socket/refuse", {{"count", count}},
                     "refuses the next " + std::to_string(count) + " connections", output);
    }
    // Uses the same path as "refuse" with a count of zero, which replaces the earlier count.
    if (verb == "allow") return Admin("/socket/refuse", {{"count", 0}}, "accepts connections again", output);
    // Goes through a push message carrying a reason, where "drop" asks for the socket itself to be
    // cut. The client can thus be checked on both ways of losing a session.
    if (verb == "other-device")
        return Admin("/push",
                     {{"event", "disconnectmessage"}, {"payload", {{"reason", "connection from another device"}}},
                      {"withSocketId", true}},
                     "ended the session for another device", output);
    if (verb == "state") {
        State(output);
        return {};
    }
    output("  usage: connection connect HASH | drop | refuse N | allow | state | other-device");
    return {};
}

} // namespace

void RegisterConnectionScriptCommands() {
    // The connect verb is followed by a session hash, so it is named in the last argument as the
    // word that precedes a secret.
    ScriptDriver::RegisterExtension(
        "connection",
        {"Server",
         {{"connect HASH", "connect the application's socket with this session hash"},
          {"drop", "have the simulator drop the socket"},
          {"refuse N", "have the simulator refuse the next N connections"},
          {"allow", "have the simulator accept connections again"},
          {"other-device", "have the simulator end the session for another device"},
          {"state", "print the socket's state, the overlay and the connection dialogs"}}},
        Connection, ScriptDriver::SecretAfter("connect"));
}

} // namespace Kestro
