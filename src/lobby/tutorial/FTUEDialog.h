#pragma once
// A step-by-step game tutorial (popup FTUE) and its early-end question (TUTORIAL_EARLY_END). The
// lobby opens neither of them; they are kept with their behaviour for the flows that will.
// Main thread only.
#include <array>
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Image;
class Text;
} // namespace Platform::UI

class FTUEDialog : public KBDialog {
public:
    std::vector<Platform::UI::SpritePtr> tutorialSteps;
    Platform::UI::Image* overlayImage = nullptr;
    Platform::UI::Button* nextButton = nullptr;
    Platform::UI::Button* playButton = nullptr;
    int tutorialIndex = 0;
    static constexpr std::array<const char*, 6> stepNames{"welcome", "spincount", "joker", "superjoker", "kestro", "payout"};

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::FTUE;
    }
    void OnNextButtonPressed();
    void OnSkipButtonPressed();
    void Close(bool skipAnim) override;

protected:
    void OnSceneStart() override;

private:
    void SendStep(int index) const;
};

class TutorialQuitDialog : public KBDialog {
public:
    Platform::UI::Text* title = nullptr;
    Platform::UI::Text* body = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::TUTORIAL_EARLY_END;
    }
    // Both buttons close it.
    void OnActionButtonClicked(int buttonIndex) override;
};
