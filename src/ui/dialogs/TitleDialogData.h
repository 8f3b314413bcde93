#pragma once
// The title dialog's data: the start mode it opens in.
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/TitleDialogLoginTypes.h"

class TitleDialogData : public DialogData {
public:
    // isReload is accepted for the callers' sake and not kept.
    explicit TitleDialogData(TitleDialogLoginTypes loginType, bool isReload = false) : loginType(loginType) {
        (void)isReload;
    }

    TitleDialogLoginTypes loginType;
};
