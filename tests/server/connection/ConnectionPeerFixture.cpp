/*
 * Starts and stops the simulator process and builds the client side that talks to it.
 * StartSimulator renews the process and its admin objects on each call, but sets up settings, root
 * and application just once, with helper marking that this is done. Events reach the recorder
 * callback, which appends their keys to a list that Count and the waits read. TearDown undoes the
 * setup in an order that keeps the in-memory settings in place until the application object is
 * gone.
 */
#include "ConnectionPeerFixture.h"

#include <algorithm>

#include "framework/events/EventDispatcher.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/storage/MemoryLocalSettings.h"
#include "ui/connection/ConnectionTemplates.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace ConnectionTest {
namespace {

// The same list serves to add and to remove the recorder. Count stays at 0 for a key that is not
// listed here, so a wait for one would run out.
const char* const kRecordedKeys[] = {"CONNECTION_LOST", "RECONNECTED", "RECONNECT_FAILED", "SOCKET_CONNECTED",
                                     "DIFFERENT_DEVICE_CONNECTION", "RELOAD_LOBBY_AS_NEW_USER",
                                     "RELOAD_LOBBY_AFTER_DISCONNECT"};

} // namespace

bool ConnectionPeerFixture::StartSimulator(int port) {
    simulator = std::make_unique<TestSupport::PeerProcess>("simulator.js", std::vector<std::string>{"--port", std::to_string(port)});
    if (!simulator->Start()) {
        ADD_FAILURE() << simulator->Error();
        return false;
    }
    serverUrl = simulator->BaseUrl();
    socketAdmin = std::make_unique<SocketTest::SocketAdmin>(serverUrl);
    admin = std::make_unique<TestSupport::SimulatorAdmin>(serverUrl);
    // A server back from a restart still knows the session it issued.
    if (helper) {
        if (!app->AuthHash().empty()) socketAdmin->IssueSession(app->AuthHash());
        // The root keeps the address from the first start, so a restart has to pass the same port
        // for that configuration to stay valid.
        return true;
    }

    previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
    Ostrel::Core::Config config;
    config.GameHubServer = serverUrl;
    // An address supplied by a test is used as it stands, without the added slash.
    config.MachineIconServer = machineIconServer.empty() ? serverUrl + "/" : machineIconServer;
    root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
    root->Initialize(config);
    UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
    // Listening starts before the application is initialized, so events raised during that step
    // are recorded too.
    for (const char* key : kRecordedKeys) Ostrel::Events::EventDispatcher::AddListener(key, recorder_);

    Morrowgate::KestroCasino::App::Initialize();
    app = Morrowgate::KestroCasino::App::Instance();
    app->SetAuthHash("c2Vzc2lvbg==");
    helper = app->connectionHelper();
    Morrowgate::KestroCasino::SocketIoManager::ClientSettings fast;
    // Short delays, 40 ms up to 120 ms, let a series of reconnection tries run out within the
    // frame limits of the tests. They are set before a test connects.
    fast.ReconnectionDelay = std::chrono::milliseconds(40);
    fast.ReconnectionDelayMax = std::chrono::milliseconds(120);
    helper->SocketIo()->SetClientSettings(fast);
    return true;
}

void ConnectionPeerFixture::BuildLobbyScene() {
    SystemDialogTemplates::Register(engine);
    ConnectionTemplates::Register(engine);
    popups = PopupSceneSetup::Build({.extraEntries = ConnectionTemplates::Entries(), .withLoadingScreen = false});
    overlay = ConnectionTemplates::BuildOverlay();
}

bool ConnectionPeerFixture::DialogOpen(Morrowgate::KestroCasino::DialogName name) const {
    return popups && popups->GetActiveDialog(name) != nullptr;
}

void ConnectionPeerFixture::StopSimulator() {
    if (simulator) simulator->Stop();
}

void ConnectionPeerFixture::TearDown() {
    if (helper) helper->Object().Destroy();
    Frames(1);
    for (const char* key : kRecordedKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
    // The former settings may have been null, so helper also tells whether the swap took place.
    // Its object is already destroyed here: the pointer is tested but not followed.
    if (previousSettings_ || helper) Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
    GameServiceFixture::TearDown();
}

void ConnectionPeerFixture::Connect() {
    // The simulator is told of the session first, so it knows the hash when the handshake arrives.
    if (!app->AuthHash().empty()) socketAdmin->IssueSession(app->AuthHash());
    helper->SocketIo()->Connect(serverUrl, app->AuthHash(), helper->DetermineNewSessionStatus());
}

bool ConnectionPeerFixture::ConnectAndWait() {
    // Counting from the present value keeps an earlier connection from satisfying the wait: after
    // one connection, the count has to reach 2.
    const int before = Count("SOCKET_CONNECTED");
    Connect();
    return WaitUntil([&] { return Count("SOCKET_CONNECTED") > before && SocketState() == State::CONNECTED; });
}

int ConnectionPeerFixture::Count(const std::string& key) const {
    return static_cast<int>(std::count(events.begin(), events.end(), key));
}

std::string ConnectionPeerFixture::Dump() const {
    std::string text = "events:";
    for (const auto& key : events) text += " " + key;
    if (helper && helper->SocketIo()) text += "\nstate: " + std::to_string(static_cast<int>(SocketState()));
    return text;
}

} // namespace ConnectionTest
