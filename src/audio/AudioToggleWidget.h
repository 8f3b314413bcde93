#pragma once
// The sound on/off control. It shows the player's stored setting ("settings.audio") from its
// first frame, follows it whenever it changes (SOUND_CHANGED from the settings dialog or a game,
// CONFIG_LOADED when the player's data arrives), and a press switches every channel's mute,
// tells the game page, and stores the new setting. Main thread only.
#include <vector>

#include "audio/OnOffDisplay.h"
#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"

namespace Morrowgate::KestroCasino {

class AudioToggleWidget : public Platform::Component {
public:
    // Set with the scene: the pictures that show the state.
    std::vector<Platform::Weak<OnOffDisplay>> toggles;
    bool isAudioOn = true;

    // Bound to the control's button.
    void OnButtonPressed();
    // Shows every toggle in that state.
    void ToggleAll(bool on);
    // Shows the stored setting; a value that is no whole number shows the sound as it is now.
    void DetermineSavedAudioSetting();

    void OnSoundChanged(const Ostrel::Events::IEvent& event);
    void OnConfigLoaded(const Ostrel::Events::IEvent& event);

    std::string Describe() const override { return isAudioOn ? "sound on" : "sound off"; }

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;
};

} // namespace Morrowgate::KestroCasino
