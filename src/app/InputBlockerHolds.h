#pragma once
// The application object's one input blocker and who holds it: BlockInput (one hold until
// UnblockInput) and every running temporary block. The blocker opens with the first hold and
// closes when the last one lets go, so a temporary block ending never unblocks input that a
// BlockInput caller still expects blocked. A blocker opened elsewhere is left alone: while one
// is open, a new hold opens nothing and holds nothing. Main thread only.
#include "platform/engine/Weak.h"

namespace Platform {
class GameObject;
}

namespace Morrowgate::KestroCasino {

class InputBlockerHolds {
public:
    // BlockInput's hold; nothing when it holds already.
    void Block(bool showBusyIndicator);
    // Lets go of BlockInput's hold.
    void Unblock();
    // A temporary hold; false when none was taken (a blocker from elsewhere is open).
    bool TakeTemporary(bool showBusyIndicator);
    void ReleaseTemporary();

    bool IsOpen() const { return Blocker() != nullptr; }
    bool IsHeldByBlockInput() const { return blockInputHeld_; }
    int TemporaryHolds() const { return temporaryHolds_; }

private:
    Platform::GameObject* Blocker() const;
    bool Open(bool showBusyIndicator);
    void CloseWhenFree();

    Platform::Weak<Platform::GameObject> blocker_;
    bool blockInputHeld_ = false;
    int temporaryHolds_ = 0;
};

} // namespace Morrowgate::KestroCasino
