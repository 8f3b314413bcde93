#pragma once
// The lobby tutorial: full-screen pages paged by Next, with Skip (the close operation) and, on
// the last page, Slots. Every closing stores the player's "data.tutorial" key; finishing sends
// "ftue_end", closing early "ftue_skip" with the page shown. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "lobby/tutorial/LobbyFTUEManager.h"
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Image;
class SkeletonAnimation;
} // namespace Platform::UI

class LobbyFTUEDialogData : public DialogData {
public:
    std::vector<Platform::UI::SpritePtr> pages;
    std::map<std::string, LobbyFTUEManager::Material> materials;
    std::map<std::string, Platform::UI::SkeletonDataPtr> skeletonDataAssets;
};

class LobbyFTUEDialog : public KBDialog {
public:
    Platform::UI::Image* background = nullptr;
    Platform::UI::SkeletonAnimation* nextButton = nullptr;
    Platform::UI::SkeletonAnimation* skipButton = nullptr;
    Platform::UI::SkeletonAnimation* slotsButton = nullptr;
    int pageIndex = 0;
    bool didComplete = false;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::LOBBY_FTUE;
    }
    void Open(bool skipAnim) override;
    void OnCloseButtonClicked() override;

    LobbyFTUEDialogData* GetDialogData() const { return BaseDialog::GetDialogData<LobbyFTUEDialogData>(); }
    void OnNextButtonClicked();
    void OnSlotsButtonClicked();

    int PageCount() const;

private:
    void ShowPage(int index);
    void DressButton(Platform::UI::SkeletonAnimation* graphic, const std::string& key);
    void SendCompleted();
};
