/*
 * Ties an action queue to a scene object that survives scene loads, draining it in the frame hook
 * and logging each failure so that the remaining actions still run.
 */
#include "framework/threading/MainThreadQueue.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Ostrel::Threading {

MainThreadQueue* MainThreadQueue::Create() {
    auto* object = Platform::GameObject::Create("MainThreadQueue");
    object->DontDestroyOnLoad();
    return object->AddComponent<MainThreadQueue>();
}

void MainThreadQueue::QueueAction(Action action) { queue_.Enqueue(std::move(action)); }

void MainThreadQueue::OnFrame(float) {
    queue_.Drain([](const std::exception_ptr& error) { Platform::Log::Exception(error); });
}

} // namespace Ostrel::Threading
