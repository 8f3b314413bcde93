// One WebSocket text frame the way the socket client's thread takes it: Engine.IO packet, then
// the socket.io packet of a message, then a main-namespace event handed to SocketIoManager's
// handlers (no network: the manager's socket has no usable address and never connects). The
// main-thread actions the handlers queue are drained like a frame does, so the typed push
// readers, the disconnect analysis and the global notices all run. A handler may log a decode
// failure but must not fail.
#include <memory>

#include "FuzzSupport.h"
#include "framework/core/Config.h"
#include "framework/core/OstrelManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/net/EngineIoPacket.h"
#include "platform/net/SocketIoPacket.h"
#include "server/socket/SocketIoManager.h"

namespace {

using namespace Platform::Net;
using Morrowgate::KestroCasino::SocketIoManager;

struct World {
    Platform::ManualClock clock;
    Platform::Engine engine{clock};
    Ostrel::Core::OstrelManager* root = nullptr;
    std::unique_ptr<SocketIoManager> manager;
    Platform::Log::SinkHandle sink;

    World() {
        Platform::Log::SetDefaultSinkEnabled(false);
        sink = Platform::Log::AddSink([](const Platform::Log::Entry& entry) {
            // The socket client logs a handler that threw; the manager's handlers must not throw.
            if (entry.level != Platform::Log::Level::Error && entry.level != Platform::Log::Level::Exception) return;
            if (entry.message.find("failed") == std::string::npos) return;
            Fuzz::Fault("a socket handler failed: " + entry.message);
        });
        root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
        root->Initialize(Ostrel::Core::Config{});
        manager = std::make_unique<SocketIoManager>();
        // Listeners, so that every push is read and raised.
        manager->OnAccountBalance.Add({this, &World::Balance});
        manager->OnPiggyBankEvent.Add({this, &World::PiggyBank});
        manager->OnLoyaltyEvent.Add({this, &World::Loyalty});
        manager->OnLeaderboardWin.Add({this, &World::Win});
        manager->Connect("offline:", "c2Vzc2lvbg==", true);
    }

    void Balance(SocketIoManager*, const SocketIoManager::BalanceInfo&) {}
    void PiggyBank(SocketIoManager*, const SocketIoManager::PiggyBankMessage&) {}
    void Loyalty(SocketIoManager*, const SocketIoManager::LoyaltyMessage&) {}
    void Win(SocketIoManager*, const SocketIoManager::LeaderboardVictory&) {}
};

World& TheWorld() {
    static World* world = new World(); // kept to the end: the client's thread must not outlive it
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& world = TheWorld();
    const std::string_view frame = Fuzz::Text(data, size);

    auto engineIo = DecodeEngineIoPacket(frame);
    if (!engineIo || engineIo->Type != EngineIoPacketType::Message) return 0;
    auto packet = DecodeSocketIoPacket(engineIo->Data);
    if (!packet) return 0;
    // Numeric data written straight after the type reads back as an ack id, in every socket.io
    // implementation alike; every other packet survives a trip.
    if (!packet->Data || !packet->Data->is_number()) {
        auto again = DecodeSocketIoPacket(EncodeSocketIoPacket(*packet));
        Fuzz::Check(again && *again == *packet, "a socket.io packet does not decode the same after encoding");
    }
    if (packet->Type != SocketIoPacketType::Event || packet->Namespace != "/") return 0;

    nlohmann::json args = *packet->Data;
    const std::string name = args[0].get<std::string>();
    args.erase(0);
    world.manager->DeliverEventForTesting(name, args);
    world.root->DrainMainThreadQueue();
    return 0;
}
