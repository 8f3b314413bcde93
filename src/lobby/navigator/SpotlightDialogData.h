#pragma once
// What the spotlight dialog opens with: the spotlight's games, in order.
#include <vector>

#include "lobby/catalogue/GameDataManager.h"
#include "ui/dialogs/DialogData.h"

namespace Morrowgate::KestroCasino {

class SpotlightDialogData : public DialogData {
public:
    std::vector<GameDataManager::MachineRef> Machines;
};

} // namespace Morrowgate::KestroCasino
