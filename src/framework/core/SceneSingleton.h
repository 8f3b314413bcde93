#pragma once
// Base of the long-lived managers: exactly one live instance per type, found in the scene or
// created on first use, kept across scene loads. A later duplicate destroys its own object.
//
//   class AudioManager : public SceneSingleton<AudioManager> { ... };
//   AudioManager::Instance()->PlaySound(...);
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"

namespace Morrowgate::KestroCasino {

template <class T>
class SceneSingleton : public Platform::Component {
public:
    static T* Instance() {
        if (T* live = instance_.Get()) return live;
        Platform::Engine* engine = Platform::Engine::Current();
        if (!engine) return nullptr;
        if (T* found = engine->FindFirst<T>()) {
            instance_ = found;
            return found;
        }
        auto* object = Platform::GameObject::Create(Platform::SimpleTypeName(typeid(T)));
        // The creation hook makes it the instance.
        T* made = object->AddComponent<T>();
        instance_ = made;
        return made;
    }

    // True when this component lost to an earlier instance and is going away.
    bool IsDuplicate() const { return instance_.Get() != static_cast<const T*>(this); }

protected:
    void OnCreated() override {
        T* self = static_cast<T*>(this);
        T* live = instance_.Get();
        if (!live || live == self) {
            instance_ = self;
            Object().DontDestroyOnLoad();
            return;
        }
        Object().Destroy();
    }

private:
    static inline Platform::Weak<T> instance_;
};

} // namespace Morrowgate::KestroCasino
