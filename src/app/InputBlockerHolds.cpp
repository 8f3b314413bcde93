/*
 * Keeps one input blocker open for two kinds of holder, a single flag for Block and a count for
 * temporary holds. Both take their hold through Open and let go through CloseWhenFree, which
 * closes the blocker once flag and count are both clear.
 */
#include "app/InputBlockerHolds.h"

#include "app/AppLinks.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"

namespace Morrowgate::KestroCasino {

Platform::GameObject* InputBlockerHolds::Blocker() const {
    auto* blocker = blocker_.Get();
    // A blocker that is being destroyed counts as gone, so the next hold opens a new one.
    return blocker && !blocker->IsDestroying() ? blocker : nullptr;
}

bool InputBlockerHolds::Open(bool showBusyIndicator) {
    // An open blocker is shared as it stands: showBusyIndicator matters only to the call that
    // opens one.
    if (Blocker()) return true;
    // Closed from elsewhere (all dialogs closed): the holds went with it.
    blockInputHeld_ = false;
    temporaryHolds_ = 0;
    auto* dialogs = AppDialogsLink::Current();
    if (!dialogs) {
        Ostrel::Logging::OstrelLogger::Warning("App - no popup manager: input is not blocked");
        return false;
    }
    auto* blocker = dialogs->OpenInputBlocker(showBusyIndicator);
    if (!blocker) return false;
    blocker_ = Platform::Weak<Platform::GameObject>(blocker);
    // Raised only after a successful opening, so the first blocker is 1 and 0 stays free to mean
    // no hold.
    ++blockerNumber_;
    return true;
}

void InputBlockerHolds::Block(bool showBusyIndicator) {
    if (blockInputHeld_ && Blocker()) return;
    if (Open(showBusyIndicator)) blockInputHeld_ = true;
}

void InputBlockerHolds::Unblock() {
    if (!blockInputHeld_) return;
    blockInputHeld_ = false;
    CloseWhenFree();
}

uint64_t InputBlockerHolds::TakeTemporary(bool showBusyIndicator) {
    if (!Open(showBusyIndicator)) return 0;
    ++temporaryHolds_;
    return blockerNumber_;
}

void InputBlockerHolds::ReleaseTemporary(uint64_t hold) {
    // The blocker this hold took was closed from elsewhere; the open one belongs to others.
    if (hold == 0 || hold != blockerNumber_) return;
    if (temporaryHolds_ > 0) --temporaryHolds_;
    CloseWhenFree();
}

void InputBlockerHolds::CloseWhenFree() {
    if (blockInputHeld_ || temporaryHolds_ > 0) return;
    auto* blocker = Blocker();
    // Forgotten before the close call, so Blocker() already answers null while the dialogs close
    // it.
    blocker_ = {};
    if (!blocker) return;
    if (auto* dialogs = AppDialogsLink::Current()) dialogs->CloseWithoutAnimation(blocker);
}

} // namespace Morrowgate::KestroCasino
