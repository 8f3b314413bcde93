#pragma once
// The data of the LEVEL_UP_MOMENT popup: the chips the level brought, the games it unlocked (those
// whose icons are in) and how long each part of the moment stays before it dismisses itself.
#include <cstdint>
#include <vector>

#include "server/records/CoreGameInfo.h"
#include "ui/dialogs/DialogData.h"

class LevelUpMomentData : public DialogData {
public:
    std::vector<Ostrel::GameHub::CoreGameInfo::Games> Games;
    int32_t CoinReward = 0;
    float RewardAutoDismissMS = 0;
    float GameAutoDismissMS = 0;
};
