#pragma once
// A lobby scene's popup part on the manual clock, with recording analytics and web game host
// doubles, a probe dialog that answers a chosen name, and a log of the dialog and popup events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "framework/events/Callback.h"
#include "ui/dialogs/WebGameHost.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "support/AnalyticsTap.h"
#include "support/EngineFixture.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace DialogTests {

using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::DialogName;

// What the analytics services received from the dialogs: the publisher's events, one line each
// ("name|se1|se2|se3|ext").
class RecordingAnalytics {
public:
    TestSupport::AnalyticsTap tap;
    std::vector<std::string> Calls() const { return tap.Publisher(); }
};

class RecordingWebGameHost : public Morrowgate::KestroCasino::WebGameHost {
public:
    bool gamePage = false;
    bool IsReturnToLobbyPossible() const override { return gamePage; }
    void HideGamePage(float) override {}
    void ShowGamePage(float) override {}
};

// A dialog answering a chosen name, recording what reaches it.
class ProbeDialog : public KBDialog {
public:
    DialogName answers = DialogName::STORE;
    std::vector<int> clicks;
    DialogName GetDialogName() const override { return answers; }
    void OnActionButtonClicked(int buttonIndex) override {
        clicks.push_back(buttonIndex);
        if (buttonIndex == 2) LogUnhandledButton(buttonIndex);
    }
};

// The probe templates' names: "Probe_" + the name it answers; "Probe_Faded" carries a fade
// group of its own, "Probe_NoDialog" no dialog at all, "Probe_Modeless" no scrim.
std::string ProbeTemplate(DialogName name);

class DialogFixture : public TestSupport::EngineFixture {
protected:
    RecordingAnalytics analytics;
    RecordingWebGameHost host;
    Morrowgate::KestroCasino::PopupManager* popups = nullptr;
    Morrowgate::KestroCasino::AudioManager* audio = nullptr;
    Platform::Log::Capture logs;
    // "DIALOG_OPEN STORE", "POPUP_CLOSE_COMPLETE STORE", "callback STORE", ...
    std::vector<std::string> events;
    // The names of DIALOG_OPEN, in order.
    std::vector<std::string> opened;

    void SetUp() override;
    void TearDown() override;

    Platform::GameObject* Create(DialogName name, Morrowgate::KestroCasino::PopupOptions options = {});
    // The options with a close callback that logs "callback NAME".
    Morrowgate::KestroCasino::PopupOptions Logged(DialogName name, Morrowgate::KestroCasino::PopupOptions options = {});
    KBDialog* Active(DialogName name) const { return popups->GetActiveDialog(name); }
    bool WaitOpen(DialogName name, int limit = 120);
    bool WaitGone(DialogName name, int limit = 120);
    int PlayCount(AudioId id) const;
    int CountEvents(const std::string& text) const;

private:
    void Listen(Morrowgate::KestroCasino::BrindelEventType key);
    std::vector<std::pair<std::string, Ostrel::Events::Callback>> listeners_;
};

} // namespace DialogTests
