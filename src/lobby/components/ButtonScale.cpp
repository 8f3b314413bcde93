/*
 * Tweens the target's scale in answer to clicks and hovering. Start-up fills in a missing target
 * and button, records the resting scale and subscribes to clicks. Later tweens multiply that
 * recorded scale, not the current one, so repeated effects don't compound.
 */
#include "lobby/components/ButtonScale.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Tweens.h"

namespace Tweens = Platform::UI::Tweens;
using Platform::Vec3;

namespace {
Vec3 Times(Vec3 v, float factor) { return {v.x * factor, v.y * factor, v.z * factor}; }
} // namespace

void ButtonScale::OnSceneStart() {
    if (!tweenTarget) tweenTarget = &Object();
    if (!button) button = GetComponent<Platform::UI::Button>();
    mScale = tweenTarget->Transform().localScale;
    if (auto* b = button.Get()) clickListener_ = b->AddListener([this] { OnPress(); });
    mStarted = true;
}

void ButtonScale::OnDestroyed() {
    // An id of 0 means that no listener was added, so there is nothing to remove.
    if (auto* b = button.Get(); b && clickListener_) b->RemoveListener(clickListener_);
    clickListener_ = 0;
}

bool ButtonScale::ButtonInteractable() const {
    auto* b = button.Get();
    return b && b->IsInteractable();
}

void ButtonScale::ScaleTo(float factor, float seconds) {
    if (auto* target = tweenTarget.Get()) Tweens::Scale(*target, Times(mScale, factor), seconds);
}

void ButtonScale::OnPress() {
    auto* target = tweenTarget.Get();
    if (!target || !ButtonInteractable()) return;
    // Ends a hover tween that is still running, so that it doesn't compete with the press for the
    // scale.
    Tweens::KillTweensOf(*target);
    // The spring back names only the target, so it finishes even when this component goes first.
    Platform::Weak<Platform::GameObject> weakTarget(target);
    const Vec3 rest = mScale;
    // The return is quicker than the press: with the default 0.2 seconds it takes about 0.154.
    const float back = duration / 1.3f;
    Tweens::Scale(*target, Times(mScale, pressed), duration).OnComplete([weakTarget, rest, back] {
        if (auto* t = weakTarget.Get()) Tweens::Scale(*t, rest, back);
    });
}

void ButtonScale::OnPointerEnter(const Platform::UI::PointerEventData&) {
    if (ButtonInteractable()) ScaleTo(hover, duration);
}

// Has no interactable check, since a button disabled while hovered would otherwise stay shrunk.
void ButtonScale::OnPointerExit(const Platform::UI::PointerEventData&) { ScaleTo(1, duration); }
