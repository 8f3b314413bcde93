#pragma once
// The two favourites dialogs: the help that tells the player how to add a favourite (opened by
// the favourites sub-lobby's help button, and by itself over an empty favourites strip, whose
// close then takes the player back to the main row), and the notice that the favourites are
// full. Main thread only.
#include <vector>

#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

namespace Morrowgate::KestroCasino {

class FavoritesHelpDialogData : public DialogData {
public:
    bool isFavoritesEmpty = false;
};

class FavoritesHelpDialog : public KBDialog {
public:
    static constexpr const char* MIDDLE_TEXT =
        "Add your game with a PRESS and HOLD of the game icon or a tap of the heart.";

    Platform::UI::Text* middleText = nullptr;

    DialogName GetDialogName() const override { return DialogName::FAVORITES_HELP; }
    void Open(bool skipAnim) override;
    void OnCloseButtonClicked() override;
};

// Everything but its name is the modal dialog's own behaviour and its template's.
class MaxFavoritesReachedDialog : public KBDialog {
public:
    DialogName GetDialogName() const override { return DialogName::MAX_FAVORITES; }
};

} // namespace Morrowgate::KestroCasino
