#include "ConnectionUiFixture.h"

#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "framework/core/OstrelManager.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

namespace ConnectionUiTest {

using namespace Morrowgate::KestroCasino;

void ConnectionUiFixture::SetUp() {
    Platform::Log::SetDefaultSinkEnabled(false);
    auto* root = Platform::GameObject::Create("Ostrel")->AddComponent<Ostrel::Core::OstrelManager>();
    root->Initialize({});
    SystemDialogTemplates::Register(engine);
    ConnectionTemplates::Register(engine);
    popups = PopupSceneSetup::Build({.extraEntries = ConnectionTemplates::Entries(), .withLoadingScreen = false});
    handler = ConnectionTemplates::BuildOverlay();
    App::Initialize();
    app = App::Instance();
    app->SetAuthHash("c2Vzc2lvbg==");
    for (auto key : {"RELOAD_LOBBY_AS_NEW_USER", "POPUP_CLOSE_COMPLETE"})
        Ostrel::Events::EventDispatcher::AddListener(key, recorder_);
    Frames(1);
}

void ConnectionUiFixture::TearDown() {
    // The same two keys as in SetUp; both lists must change together, or a listener would outlive
    // the fixture it calls.
    for (auto key : {"RELOAD_LOBBY_AS_NEW_USER", "POPUP_CLOSE_COMPLETE"})
        Ostrel::Events::EventDispatcher::RemoveListener(key, recorder_);
    Platform::Log::SetDefaultSinkEnabled(true);
}

// Keeps the detail the tests compare, the autoLogin flag or the dialog's name, as in
// "RELOAD_LOBBY_AS_NEW_USER false".
void ConnectionUiFixture::Record(const Ostrel::Events::IEvent& event) {
    if (auto* reload = dynamic_cast<const ReloadLobbyAsNewUserEvent*>(&event))
        events.push_back(std::string("RELOAD_LOBBY_AS_NEW_USER ") + (reload->autoLogin ? "true" : "false"));
    if (auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event))
        events.push_back("POPUP_CLOSE_COMPLETE " + std::string(ToString(closed->dialog->GetDialogName())));
}

LostConnectionDialog* ConnectionUiFixture::LostDialog() const {
    return dynamic_cast<LostConnectionDialog*>(popups->GetActiveDialog(DialogName::LOST_CONNECTION));
}

std::string ConnectionUiFixture::LostDialogBody() const {
    auto* dialog = LostDialog();
    // With no dialog or no body text, a comparison fails with a readable message instead of a
    // crash.
    return dialog && dialog->bodyText ? dialog->bodyText->GetText() : "(no dialog)";
}

std::vector<std::string> ConnectionUiFixture::HandledErrors() const {
    auto* crashes = Platform::Sdk::CrashReporting::Current();
    return crashes ? crashes->HandledErrors() : std::vector<std::string>{};
}

} // namespace ConnectionUiTest
