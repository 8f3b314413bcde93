#pragma once
// The base of everything that lives on a scene object. Hooks run on the main thread, in the
// order the engine documents (see Engine.h): OnCreated when the component is added (or, inside
// a template or scene build, once the whole tree exists), OnEnabled whenever it becomes active
// and enabled, OnSceneStart on its first frame, OnFrame every frame, OnDisabled, OnDestroyed at
// the end of the frame it was destroyed in.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Weak.h"

namespace Platform {

class GameObject;
class Engine;

// A type's name without its namespaces ("AudioManager").
std::string SimpleTypeName(const std::type_info& type);

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& Object() const { return *object_; }
    Engine& Owner() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // A short text for the visible-tree dump (a label's text, a button's state); empty for none.
    virtual std::string Describe() const { return {}; }
    std::string TypeName() const;

    const LifeToken& Life() const { return life_; }

protected:
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame(float /*dt*/) {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnQuitting() {}
    virtual void OnLowMemory() {}
    virtual void OnDeepLinkActivated(const std::string& /*url*/) {}

private:
    friend class GameObject;
    friend class Engine;

    void RefreshEnabledState();
    void PruneRoutines();

    GameObject* object_ = nullptr;
    LifeToken life_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledNotified_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

} // namespace Platform
