#pragma once
// The application object's one input blocker and who holds it: BlockInput (one hold until
// UnblockInput) and every running temporary block. The blocker opens with the first hold and
// closes when the last one lets go, so a temporary block ending never unblocks input that a
// BlockInput caller still expects blocked. Each temporary hold belongs to the blocker it took,
// so a hold on a blocker that was closed from elsewhere cannot end a newer one. A blocker opened
// elsewhere is left alone: while one is open, a new hold opens nothing and holds nothing. Main
// thread only.
#include <cstdint>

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
    // A temporary hold, named by what is returned; 0 when none was taken (a blocker from
    // elsewhere is open).
    uint64_t TakeTemporary(bool showBusyIndicator);
    // Lets go of that hold; a hold whose blocker has gone since changes nothing.
    void ReleaseTemporary(uint64_t hold);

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
    // Counts the blockers opened here; the temporary holds name the one they took.
    uint64_t blockerNumber_ = 0;
};

} // namespace Morrowgate::KestroCasino
