/*
 * Sets up a popup scene with probe dialogs for each test and turns what happens in it into lines
 * of text. SetUp registers the templates, attaches the listeners and then builds the scene, so
 * that the entries find their templates and events are heard from the start. During a test, the
 * helpers create popups, step frames until a dialog reaches a state, and count logged lines or
 * played clips. TearDown detaches what points back into the fixture.
 */
#include "DialogFixture.h"

#include <algorithm>

#include "framework/events/EventDispatcher.h"
#include "platform/audio/PlaybackLog.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace Morrowgate::KestroCasino;
using Platform::GameObject;

namespace DialogTests {

std::string ProbeTemplate(DialogName name) { return "Probe_" + std::string(ToString(name)); }

namespace {

// Each of these gets a modal probe template and a popup entry on the middle layer; a name added
// here receives both.
const DialogName kProbeNames[] = {DialogName::STORE,          DialogName::SETTINGS,       DialogName::VIP_DIALOG,
                                  DialogName::TITLE,          DialogName::PURCHASE_CONFIRM};

// The object's name and the dialog name it answers are separate, so a template can pose as a
// different dialog from the one it was requested under.
GameObject* BuildProbe(GameObject* parent, const std::string& name, DialogName answers, bool modal) {
    GameObject* root = GameObject::Create(name, parent);
    root->Transform().Stretch();
    auto* dialog = root->AddComponent<ProbeDialog>();
    dialog->answers = answers;
    dialog->isModal = modal;
    GameObject* panel = GameObject::Create("Panel", root);
    // Apart from each other and off the screen's centre, where the tests put what lies below.
    auto button = [panel](const std::string& name, Platform::Vec2 position) {
        GameObject* object = GameObject::Create(name, panel);
        object->Transform().anchoredPosition = position;
        return object->AddComponent<Platform::UI::Button>();
    };
    dialog->closeButton = button("CloseButton", {0, 300});
    // The three buttons stand at x = -300, 0 and 300, all at y = -300, and their order in the list
    // is their order from left to right.
    for (int i = 0; i < 3; ++i) dialog->actionButtons.push_back(button("Action" + std::to_string(i), {-300.0f + 300 * i, -300}));
    return root;
}

void RegisterProbes(Platform::Engine& engine) {
    // The lambda captures name by value because it runs later, when the loop variable is gone.
    for (DialogName name : kProbeNames)
        engine.RegisterTemplate(ProbeTemplate(name), [name](GameObject* parent) {
            return BuildProbe(parent, ProbeTemplate(name), name, true);
        });
    // Made under PURCHASE_CONFIRM_BASIC, it answers PURCHASE_CONFIRM.
    engine.RegisterTemplate(ProbeTemplate(DialogName::PURCHASE_CONFIRM_BASIC), [](GameObject* parent) {
        return BuildProbe(parent, "Probe_PURCHASE_CONFIRM_BASIC", DialogName::PURCHASE_CONFIRM, true);
    });
    engine.RegisterTemplate("Probe_Modeless", [](GameObject* parent) {
        return BuildProbe(parent, "Probe_Modeless", DialogName::SPOTLIGHT, false);
    });
    engine.RegisterTemplate("Probe_Faded", [](GameObject* parent) {
        GameObject* root = BuildProbe(parent, "Probe_Faded", DialogName::LOBBY_FTUE, true);
        root->AddComponent<Platform::UI::CanvasGroup>();
        return root;
    });
    // Gives the popup code an object that has no dialog component.
    engine.RegisterTemplate("Probe_NoDialog", [](GameObject* parent) { return GameObject::Create("Probe_NoDialog", parent); });
}

// Ties dialog names to the templates of RegisterProbes. The template strings must match those
// registered there. SPOTLIGHT goes to the background layer, the others to the middle one.
std::vector<PopupListEditor> ProbeEntries() {
    std::vector<PopupListEditor> entries;
    for (DialogName name : kProbeNames) entries.push_back({name, ProbeTemplate(name), DialogPlacementLayer::MIDDLE, {}});
    entries.push_back({DialogName::PURCHASE_CONFIRM_BASIC, ProbeTemplate(DialogName::PURCHASE_CONFIRM_BASIC),
                       DialogPlacementLayer::MIDDLE, {}});
    entries.push_back({DialogName::SPOTLIGHT, "Probe_Modeless", DialogPlacementLayer::BACKGROUND, {}});
    entries.push_back({DialogName::LOBBY_FTUE, "Probe_Faded", DialogPlacementLayer::MIDDLE, {}});
    entries.push_back({DialogName::MAX_FAVORITES, "Probe_NoDialog", DialogPlacementLayer::MIDDLE, {}});
    return entries;
}

// The six event types each carry their own dialog pointer, so each type is tried in turn. Another
// event, or one with a null dialog, gives "?".
std::string NameOf(const Ostrel::Events::IEvent& event) {
    const BaseDialog* dialog = nullptr;
    if (auto* e = dynamic_cast<const BaseDialog::OpenEvent*>(&event)) dialog = e->dialog;
    if (auto* e = dynamic_cast<const BaseDialog::OpenCompleteEvent*>(&event)) dialog = e->dialog;
    if (auto* e = dynamic_cast<const BaseDialog::CloseCompleteEvent*>(&event)) dialog = e->dialog;
    if (auto* e = dynamic_cast<const PopupManager::PopupOpenEvent*>(&event)) dialog = e->dialog;
    if (auto* e = dynamic_cast<const PopupManager::PopupOpenCompleteEvent*>(&event)) dialog = e->dialog;
    if (auto* e = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event)) dialog = e->dialog;
    return dialog ? std::string(ToString(dialog->GetDialogName())) : "?";
}

} // namespace

void DialogFixture::SetUp() {
    Platform::Log::SetDefaultSinkEnabled(false);
    Platform::Audio::PlaybackLog::Clear();
    // The registration holds the address of a fixture member, so TearDown has to take it back
    // before the fixture goes.
    WebGameHost::Register(&host);
    SystemDialogTemplates::Register(engine);
    RegisterProbes(engine);
    audio = AudioManager::Instance();
    // These are the six event types NameOf can read; a key added here needs a matching cast there
    // to be logged with a dialog name.
    for (auto key : {BrindelEventType::DIALOG_OPEN, BrindelEventType::DIALOG_OPEN_COMPLETE,
                     BrindelEventType::DIALOG_CLOSE_COMPLETE, BrindelEventType::POPUP_OPEN,
                     BrindelEventType::POPUP_OPEN_COMPLETE, BrindelEventType::POPUP_CLOSE_COMPLETE})
        Listen(key);
    popups = PopupSceneSetup::Build({.extraEntries = ProbeEntries(), .withLoadingScreen = false});
    ASSERT_NE(popups, nullptr);
    Frames(1); // the sound channels are made on the audio manager's first frame
    // Drops whatever was played while the scene was built and in its first frame, so PlayCount
    // starts from zero for the test.
    Platform::Audio::PlaybackLog::Clear();
}

void DialogFixture::TearDown() {
    // The callbacks capture this fixture, so leaving them attached would let a later event call
    // into a destroyed object.
    for (auto& [key, callback] : listeners_) Ostrel::Events::EventDispatcher::RemoveListener(key, callback);
    WebGameHost::Register(nullptr);
    Platform::Log::SetDefaultSinkEnabled(true);
}

void DialogFixture::Listen(BrindelEventType key) {
    std::string name(ToString(key));
    Ostrel::Events::Callback callback([this, name](const Ostrel::Events::IEvent& event) {
        // An opening store dialog adds "DIALOG_OPEN STORE" to events and, through the next line,
        // "STORE" to opened.
        events.push_back(name + " " + NameOf(event));
        if (name == "DIALOG_OPEN") opened.push_back(NameOf(event));
    });
    Ostrel::Events::EventDispatcher::AddListener(name, callback);
    listeners_.emplace_back(name, callback);
}

GameObject* DialogFixture::Create(DialogName name, PopupOptions options) { return popups->CreatePopup(name, options); }

// Replaces a close callback already present in the options. Its line goes into the same list as
// the events, so a test can check whether the callback came before or after them.
PopupOptions DialogFixture::Logged(DialogName name, PopupOptions options) {
    options.onClose = [this, name] { events.push_back("callback " + std::string(ToString(name))); };
    return options;
}

// The limit counts frames. Active gives null until the dialog exists, so that is tested before its
// state.
bool DialogFixture::WaitOpen(DialogName name, int limit) {
    return FramesUntil([&] { return Active(name) && Active(name)->IsOpenComplete(); }, limit);
}

// The condition also holds for a dialog that never opened, so wait for it to open first if the
// closing is what matters.
bool DialogFixture::WaitGone(DialogName name, int limit) {
    return FramesUntil([&] { return !Active(name); }, limit);
}

// Returns -1 when the sound or its clip is missing, which keeps that apart from 0 for a sound that
// was not played. Plays are matched by clip name, so two ids whose clips share a name are counted
// together.
int DialogFixture::PlayCount(AudioId id) const {
    auto sound = audio->soundLibrary->GetSoundData(id);
    if (!sound || !sound->audioClip) return -1;
    auto clips = Platform::Audio::PlaybackLog::PlayedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), sound->audioClip->name));
}

// Compares whole lines, so the text needs both parts, as in "POPUP_CLOSE_COMPLETE STORE"; a
// fragment counts as 0.
int DialogFixture::CountEvents(const std::string& text) const {
    return static_cast<int>(std::count(events.begin(), events.end(), text));
}

} // namespace DialogTests
