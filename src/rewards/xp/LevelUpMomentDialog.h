#pragma once
// The level-up moment as far as the lobby needs it until the rewards feature brings the real
// one: a modal dialog that shows the chips and the count of unlocked games, and closes by its
// button. Main thread only.
#include <vector>

#include "rewards/xp/LevelUpMomentData.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}
namespace Platform::UI {
class Text;
}

class LevelUpMomentDialog : public KBDialog {
public:
    Platform::UI::Text* rewardText = nullptr;
    Platform::UI::Text* gamesText = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::LEVEL_UP_MOMENT;
    }
    void Open(bool skipAnim) override;

    static constexpr const char* kTemplate = "LevelUpMomentDialog";
    static void Register(Platform::Engine& engine);
    static std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();
};
