#pragma once
// The headless engine: owns every scene object, the clock, the scenes and templates, and runs
// frames. Everything here runs on the main thread (the thread that calls Step).
//
// One frame (Step):
//   1. a scene load requested before the frame is applied;
//   2. time advances from the clock;
//   3. OnSceneStart of every component that is active and enabled and has not started;
//   4. OnFrame(dt) of every started, active and enabled component, in creation order;
//   5. frame systems (tweens, animations);
//   6. routine resumption (seconds, real seconds, next frame, until, in start order);
//   7. end-of-frame waits;
//   8. end-of-frame systems (layout);
//   9. destruction of everything destroyed during the frame (OnDisabled, OnDestroyed); a destroy
//      hook may destroy, build or move other objects, and what it destroys is heard in the same
//      pass; objects are freed once no hook is left to run;
//  10. a scene load requested during the frame is applied.
// An error thrown by a hook or a routine is logged and never ends the frame.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Routine.h"

namespace Platform {

struct ScreenSettings {
    int width = 1920;
    int height = 1080;
    float dpi = 326;
    Rect safeArea{0, 0, 1920, 1080};
};

enum class SystemPhase { AfterFrameHooks, EndOfFrame };

class Engine {
public:
    explicit Engine(Clock& clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the most recently made one still alive), or null.
    static Engine* Current();

    void Step();
    long long FrameCount() const { return frameCount_; }
    bool InFrame() const { return inFrame_; }

    // Time of the current frame.
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeSinceStart() const { return time_; }
    // Real seconds since the engine started, read live from the clock.
    double RealTimeSinceStart() const;
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    std::chrono::system_clock::time_point UtcNow() const { return clock_.UtcNow(); }
    std::chrono::system_clock::time_point LocalNow() const;
    // The wall-clock time since local midnight, and the local calendar day, at the clock's offset.
    std::chrono::system_clock::duration LocalTimeOfDay() const;
    std::chrono::sys_days LocalDate() const;
    Clock& GetClock() const { return clock_; }
    // The engine's random numbers; tests seed them.
    RandomSource& GetRandom() { return random_; }

    ScreenSettings& Screen() { return screen_; }
    const ScreenSettings& Screen() const { return screen_; }

    // Scenes by index; a load replaces every object that does not persist.
    void RegisterScene(int index, std::string name, std::function<void()> builder);
    // Applied before the next frame, or at the end of the current one.
    void LoadScene(int index);
    int ActiveSceneIndex() const { return activeScene_; }
    std::string ActiveSceneName() const;

    // Named object-tree builders.
    void RegisterTemplate(std::string name, std::function<GameObject*(GameObject* parent)> builder);
    bool HasTemplate(const std::string& name) const;
    // Builds the tree; every OnCreated has run when this returns. Unknown names throw.
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);

    // Runs `build` with creation hooks held back until it returns, as a template does.
    GameObject* BuildTree(const std::function<GameObject*()>& build);

    // Searches over objects active in the hierarchy and not being destroyed.
    template <class T>
    T* FindFirst() const;
    template <class T>
    std::vector<T*> FindAll() const;
    GameObject* FindByName(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    // "Root/Child/Grandchild", active objects only.
    GameObject* FindByPath(const std::string& path) const;
    std::vector<GameObject*> Roots() const;

    // Platform notices, passed to every active and enabled component.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    bool Focused() const { return focused_; }
    bool Paused() const { return paused_; }
    // The platform's low-memory notice.
    void LowMemory();
    // A link that opened or woke the app; AbsoluteURL keeps the latest, as the platform does.
    void ActivateDeepLink(const std::string& url);
    const std::string& AbsoluteURL() const { return absoluteURL_; }
    // OnQuitting reaches every component; the frame loop ends after the current frame.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Per-frame work of the platform layers (tweens, layout); returns an id for removal.
    int AddSystem(SystemPhase phase, std::function<void(float dt)> system);
    void RemoveSystem(int id);

    // A routine for code without a component of its own, on a hidden persistent host.
    RoutineHandle RunRoutine(Routine routine);

    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);

    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class GameObject;
    friend class Component;
    friend struct WaitAwaiter;
    friend struct RoutineAwaiter;

    GameObject* NewObject(std::string name, GameObject* parent);
    void Register(Component* component);
    void RunCreated(Component* component);
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    void RunStartHooks();
    void RunFrameHooks(float dt);
    void RunSystems(SystemPhase phase, float dt);
    void ResumeRoutines(bool endOfFrame);
    bool WaitSatisfied(RoutineState& state);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void DestroyPending();
    void RunDestroyHooks();
    void DestroyNow(GameObject* object);
    // A created component's disable and destroy hooks, once.
    void RunComponentDestroyHooks(Component* component);
    void ReleaseDestroyed();
    void ApplySceneLoad();
    void Guard(Component* component, const char* hook, const std::function<void()>& call);
    void LogHookError(Component* component, const char* hook, const std::exception_ptr& error);
    GameObject* RoutineHost();

    Clock& clock_;
    RandomSource random_;
    double startReal_ = 0;
    double lastReal_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    long long tick_ = 0;
    bool inFrame_ = false;
    bool focused_ = true;
    bool paused_ = false;
    bool quitRequested_ = false;
    std::string absoluteURL_;
    ScreenSettings screen_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> unstarted_;
    std::vector<Component*> pendingCreated_;
    int batchDepth_ = 0;
    bool destroyPending_ = false;
    std::vector<std::shared_ptr<RoutineState>> routines_;

    struct SceneEntry {
        std::string name;
        std::function<void()> builder;
    };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::map<std::string, std::function<GameObject*(GameObject*)>> templates_;

    struct SystemEntry {
        int id;
        SystemPhase phase;
        std::function<void(float)> run;
    };
    std::vector<SystemEntry> systems_;
    int nextSystemId_ = 1;
    Weak<GameObject> routineHost_;
    Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindFirst() const {
    for (auto* c : components_)
        if (!c->IsDestroying() && c->Object().ActiveInHierarchy() && !c->Object().IsDestroying())
            if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll() const {
    std::vector<T*> out;
    for (auto* c : components_)
        if (!c->IsDestroying() && c->Object().ActiveInHierarchy() && !c->Object().IsDestroying())
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

} // namespace Platform
