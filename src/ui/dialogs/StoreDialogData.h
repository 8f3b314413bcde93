#pragma once
// The data of the STORE popup: the analytics source and context it was opened from and the tab
// it opens on.
#include <cstdint>
#include <string>

#include "ui/dialogs/DialogData.h"

class StoreDialogData : public DialogData {
public:
    static constexpr int32_t DEFAULT_TAB = 0;
    static constexpr int32_t VIP_TAB = 1;
    static constexpr int32_t BOOSTER_TAB = 2;

    std::string BiSource;
    std::string se3;
    int32_t openTab = DEFAULT_TAB;
};
