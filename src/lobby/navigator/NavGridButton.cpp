/*
 * Gives a lobby row button its common look from the server's record: greyed out and inert when it
 * is coming soon, otherwise lit and optionally with custom banner art from the catalogue. Init
 * keeps a copy of the record, finds the button and figure, then takes one of these two paths; the
 * banner path ends in UpdateNavigationBanner. The static helpers accept null parts, so a template
 * may leave pieces out. Derived kinds build on the state Init leaves behind.
 */
#include "lobby/navigator/NavGridButton.h"

#include "lobby/catalogue/GameDataManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Tweens.h"

namespace Morrowgate::KestroCasino {

bool NavGridButton::Play(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop) {
    // IsValid comes before the skeletonData access, so a figure that is not ready yields false and
    // keeps what it was playing.
    if (!figure || !figure->IsValid() || !figure->skeletonData->HasAnimation(name)) return false;
    figure->State().SetAnimation(0, name, loop);
    return true;
}

void NavGridButton::Initialize(Platform::UI::SkeletonAnimation* figure) {
    if (!figure) return;
    if (const auto& data = figure->skeletonData) {
        // The names are checked against the data in place now, so new skeletonData must be
        // assigned before this call, not after it.
        if (!figure->startingAnimation.empty() && !data->HasAnimation(figure->startingAnimation)) figure->startingAnimation.clear();
        if (!figure->initialSkinName.empty() && !data->HasSkin(figure->initialSkinName)) figure->initialSkinName.clear();
    }
    figure->Initialize(true);
}

void NavGridButton::Show(Platform::Component* component, bool shown) {
    if (component) component->Object().SetActive(shown);
}

bool NavGridButton::ComingSoonShown() const { return comingSoonImage && comingSoonImage->Object().ActiveSelf(); }

void NavGridButton::Init(const NavigationButton& navButton) {
    // Stored before the coming-soon return, so Source and IsComingSoon answer correctly on both
    // paths.
    source_ = navButton;
    if (!button) button = Object().GetComponent<Platform::UI::Button>();
    if (!skeletonAnimation) skeletonAnimation = Object().GetComponent<Platform::UI::SkeletonAnimation>();
    if (navButton.comingSoon) {
        if (skeletonAnimation) {
            skeletonAnimation->color = disabledColor;
            // Play refuses a figure that is not valid, so the figure is initialised first.
            Initialize(skeletonAnimation);
            Play(skeletonAnimation, INACTIVE, false);
        }
        Show(comingSoonImage, true);
        if (button) {
            button->RemoveAllListeners();
            button->interactable = false;
        }
        return;
    }
    if (skeletonAnimation) skeletonAnimation->color = enabledColor;
    Show(comingSoonImage, false);
    auto* catalogue = GameDataManager::Instance();
    std::optional<GameDataManager::BannerDetails> banner;
    if (navButton.customBannerEnabled && catalogue)
        banner = catalogue->GetCustomBannerBundleNameByID(navButton.customBanner.value_or(""));
    if (banner && banner->bundleName) {
        Show(navigationBanner, true);
        UpdateNavigationBanner(*banner->bundleName);
    } else {
        Show(navigationBanner, false);
    }
}

void NavGridButton::UpdateNavigationBanner(const std::string& bundleName) {
    if (!navigationBanner) return;
    auto* catalogue = GameDataManager::Instance();
    const auto* art = catalogue ? &catalogue->CustomBannersSkeletonData() : nullptr;
    // The empty iterator only gives both branches one type; the test of art below short-circuits
    // before it could be compared.
    auto found = art ? art->find(bundleName) : decltype(art->end()){};
    if (!art || found == art->end() || !found->second.first) {
        Show(navigationBanner, false);
        return;
    }
    navigationBanner->skeletonData = found->second.first;
    navigationBanner->startingAnimation = IDLE;
    Initialize(navigationBanner);
}

void NavGridButton::OnButtonPressed() {
    // The button may be destroyed during the 0.1 second shrink, so the completion looks it up
    // through a weak reference before scaling back to full size.
    Platform::Weak<Platform::GameObject> self(&Object());
    Platform::UI::Tweens::Scale(Object(), 0.95f, 0.1f).OnComplete([self] {
        if (auto* object = self.Get()) Platform::UI::Tweens::Scale(*object, 1.0f, 0.1f);
    });
}

} // namespace Morrowgate::KestroCasino
