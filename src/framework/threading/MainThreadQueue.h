#pragma once
// A standalone main-thread queue on its own persistent scene object, the twin of the root's
// queue. QueueAction may be called from any thread; the actions run on the main thread in the
// component's frame hook, one frame after they were queued at the latest.
#include "framework/threading/Action.h"
#include "framework/threading/DoubleBufferedActionQueue.h"
#include "platform/engine/Component.h"

namespace Ostrel::Threading {

class MainThreadQueue : public Platform::Component {
public:
    // Makes a persistent scene object "MainThreadQueue" holding the component.
    static MainThreadQueue* Create();

    void QueueAction(Action action);

protected:
    void OnFrame(float dt) override;

private:
    DoubleBufferedActionQueue queue_;
};

} // namespace Ostrel::Threading
