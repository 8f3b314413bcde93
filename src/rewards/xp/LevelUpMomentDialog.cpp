/*
 * Builds the level-up dialog from code and fills it with the popup's data when it opens. Register
 * ties the template name to Build, and Entries lists the same name for the popup, so both must go
 * on using kTemplate.
 */
#include "rewards/xp/LevelUpMomentDialog.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/TemplateParts.h"

using namespace Morrowgate::KestroCasino;
using namespace Morrowgate::KestroCasino::TemplateParts;

void LevelUpMomentDialog::Open(bool skipAnim) {
    // Without data the dialog still opens and shows 0 chips and "0 games unlocked". The texts are
    // set before the base opens the dialog, so it does not start with the empty labels from Build.
    const auto* data = BaseDialog::GetDialogData<LevelUpMomentData>();
    if (rewardText) rewardText->SetText(std::to_string(data ? data->CoinReward : 0));
    if (gamesText) gamesText->SetText(std::to_string(data ? data->Games.size() : 0) + " games unlocked");
    KBDialog::Open(skipAnim);
}

namespace {

Platform::GameObject* Build(Platform::GameObject* parent) {
    Platform::GameObject* root = FullScreen(LevelUpMomentDialog::kTemplate, parent);
    auto* dialog = root->AddComponent<LevelUpMomentDialog>();
    Platform::GameObject* panel = Panel(root);
    Label(panel, "Title", "LEVEL UP!", {0, 230}, {800, 80}, 52);
    // Created empty; Open writes the text each time.
    dialog->rewardText = Label(panel, "RewardText", "", {0, 80}, {800, 80}, 48);
    dialog->gamesText = Label(panel, "GamesText", "", {0, -20}, {800, 60}, 32);
    dialog->closeButton = MakeButton(panel, "CollectButton", "COLLECT", {0, -200});
    return root;
}

} // namespace

void LevelUpMomentDialog::Register(Platform::Engine& engine) { engine.RegisterTemplate(kTemplate, Build); }

std::vector<PopupListEditor> LevelUpMomentDialog::Entries() {
    return {{DialogName::LEVEL_UP_MOMENT, kTemplate, DialogPlacementLayer::MIDDLE, {}}};
}
