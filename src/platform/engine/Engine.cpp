/*
 * Runs the scene one Step at a time and keeps its objects, components and routines consistent
 * while hooks change them. objects_ owns the objects; the component lists hold plain pointers, so
 * doomed entries stay in place until ReleaseDestroyed, after the destroy hooks. New components
 * pass through Register to RunCreated, held back while batchDepth_ is above zero. A routine goes
 * from StartRoutine through Resume to Finish or StopRoutine, both of which wake the routines
 * waiting for it. tick_ rises before each resumption pass, and a wait whose recorded tick is not
 * older is left for a later pass.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

#include "platform/log/Log.h"

namespace Platform {
namespace {
Engine* g_current = nullptr;

// Hosts routines of code that has no component of its own.
class RoutineHostComponent final : public Component {};
} // namespace

Engine::Engine(Clock& clock) : clock_(clock), previous_(g_current) {
    // The clock may have been running already: with 40 read here and 40.5 at the first Step, that
    // frame's unscaled delta is 0.5.
    startReal_ = clock_.RealSeconds();
    lastReal_ = startReal_;
    g_current = this;
}

Engine::~Engine() {
    inFrame_ = false;
    // Destroy hooks may still build objects (and start routines on them): those go too, in a few
    // rounds; what a hook keeps making past that is freed without its hooks.
    constexpr int kTeardownRounds = 8;
    for (int round = 0; round < kTeardownRounds; ++round) {
        // Walks a copy, since stopping a routine can resume its waiters, which may start others
        // and grow routines_.
        for (auto& r : std::vector(routines_)) StopRoutine(r);
        routines_.clear();
        if (objects_.empty()) break;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (!objects_[i]->parent_) GameObject::Destroy(objects_[i].get());
        DestroyPending();
    }
    if (!objects_.empty()) Log::Warning("Engine - destroy hooks kept making objects; " + std::to_string(objects_.size()) + " freed without their hooks");
    for (auto& r : std::vector(routines_)) StopRoutine(r);
    routines_.clear();
    // The lists of plain pointers are emptied before objects_ frees what they point to.
    components_.clear();
    unstarted_.clear();
    pendingCreated_.clear();
    objects_.clear();
    // If another engine has become current since, it stays so.
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

double Engine::RealTimeSinceStart() const { return clock_.RealSeconds() - startReal_; }

std::chrono::system_clock::time_point Engine::LocalNow() const {
    // The result is local wall time held in a UTC-typed time point, good for calendar arithmetic
    // but not for comparison with UtcNow. At an offset of 120, 23:30 UTC becomes 01:30 of the next
    // day.
    return clock_.UtcNow() + std::chrono::minutes(clock_.LocalOffsetMinutes());
}

std::chrono::system_clock::duration Engine::LocalTimeOfDay() const {
    // One hour before 1970 floors to the midnight before it and gives 23 hours; truncation would
    // give minus one.
    auto local = LocalNow();
    // Floor, not truncation: before 1970 the day still starts at midnight.
    return local - std::chrono::floor<std::chrono::days>(local);
}

std::chrono::sys_days Engine::LocalDate() const { return std::chrono::floor<std::chrono::days>(LocalNow()); }

void Engine::LogHookError(Component* component, const char* hook, const std::exception_ptr& error) {
    Log::Write(Log::Level::Exception,
               component->Object().Path() + " " + component->TypeName() + "." + hook + ": " + Log::Describe(error));
}

// Destruction is deferred to the end of the frame, so the component stays valid during its hook.
void Engine::Guard(Component* component, const char* hook, const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        LogHookError(component, hook, std::current_exception());
    }
}

GameObject* Engine::NewObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    // This address stays good when objects_ grows, because only the owning pointers move.
    GameObject* object = objects_.back().get();
    if (parent) object->SetParent(parent);
    return object;
}

void Engine::Register(Component* component) {
    // Appending here is what gives OnFrame and the searches their creation order.
    components_.push_back(component);
    unstarted_.push_back(component);
    if (batchDepth_ > 0)
        pendingCreated_.push_back(component);
    else
        RunCreated(component);
}

void Engine::RunCreated(Component* component) {
    // A component destroyed before its turn never hears OnCreated, and since created_ stays false
    // it hears no destroy hooks either.
    if (component->created_ || component->destroying_) return;
    component->created_ = true;
    Guard(component, "OnCreated", [component] { component->OnCreated(); });
    // Must follow the setting of created_, without which the refresh does nothing. OnEnabled
    // therefore comes after OnCreated.
    component->RefreshEnabledState();
}

void Engine::EndBatch() {
    // Only the outermost batch drains the list. A tree built by a hook during the drain ends its
    // own batch at depth zero and walks the list from the start; the created_ check in RunCreated
    // skips what is already done.
    if (--batchDepth_ > 0) return;
    // Hooks may build more trees; those join the same pass.
    for (size_t i = 0; i < pendingCreated_.size(); ++i) RunCreated(pendingCreated_[i]);
    pendingCreated_.clear();
}

GameObject* Engine::BuildTree(const std::function<GameObject*()>& build) {
    BeginBatch();
    GameObject* root = nullptr;
    try {
        root = build();
    } catch (...) {
        // Without this the depth would stay above zero and later components would never hear
        // OnCreated. Those added before the throw still hear it.
        EndBatch();
        throw;
    }
    EndBatch();
    return root;
}

void Engine::RegisterTemplate(std::string name, std::function<GameObject*(GameObject*)> builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& name) const { return templates_.count(name) > 0; }

GameObject* Engine::Instantiate(const std::string& name, GameObject* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end()) throw std::invalid_argument("Unknown template: " + name);
    // Copied, so a builder that registers its own name again does not replace the function it is
    // running in.
    auto builder = it->second;
    return BuildTree([&] { return builder(parent); });
}

void Engine::RegisterScene(int index, std::string name, std::function<void()> builder) {
    scenes_[index] = SceneEntry{std::move(name), std::move(builder)};
}

void Engine::LoadScene(int index) {
    if (!scenes_.count(index)) throw std::out_of_range("No scene with index " + std::to_string(index));
    // Only recorded here; of several requests made before the load is applied, the last one wins.
    pendingScene_ = index;
}

std::string Engine::ActiveSceneName() const {
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? std::string{} : it->second.name;
}

void Engine::ApplySceneLoad() {
    if (pendingScene_ < 0) return;
    // Cleared first, so a load requested by a destroy hook or by the scene builder is kept for the
    // next call instead of being lost.
    int index = std::exchange(pendingScene_, -1);
    // Dooming the roots is enough, as DestroyNow reaches their children; persistence therefore
    // counts only on a root.
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) GameObject::Destroy(o.get());
    DestroyPending();
    // Set once the old objects are gone, so their destroy hooks still see the old scene as active.
    activeScene_ = index;
    auto builder = scenes_[index].builder;
    if (builder) BuildTree([&] { builder(); return nullptr; });
}

GameObject* Engine::FindByName(const std::string& name) const {
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->destroying_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->destroying_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->ActiveInHierarchy() && !o->destroying_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroying_) out.push_back(o.get());
    return out;
}

GameObject* Engine::FindByPath(const std::string& path) const {
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    // Roots may share a name, so a failed match moves on to the next one. For "A/B/C" each active
    // root named "A" is asked for "B/C".
    for (auto* root : Roots()) {
        if (root->name_ != rootName || !root->ActiveInHierarchy()) continue;
        if (slash == std::string::npos) return root;
        GameObject* found = root->Find(std::string_view(path).substr(slash + 1));
        if (found && found->ActiveInHierarchy()) return found;
    }
    return nullptr;
}

void Engine::SetFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    // The copy keeps the walk valid when a hook adds components; those miss this notice. Activity
    // is checked at each component's turn, so one disabled by an earlier hook is skipped.
    auto components = components_;
    for (auto* c : components)
        if (c->created_ && c->IsActiveAndEnabled()) Guard(c, "OnFocusChanged", [&] { c->OnFocusChanged(focused); });
}

void Engine::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    auto components = components_;
    for (auto* c : components)
        if (c->created_ && c->IsActiveAndEnabled()) Guard(c, "OnPauseChanged", [&] { c->OnPauseChanged(paused); });
}

void Engine::LowMemory() {
    auto components = components_;
    for (auto* c : components)
        if (c->created_ && c->IsActiveAndEnabled()) Guard(c, "OnLowMemory", [&] { c->OnLowMemory(); });
}

void Engine::ActivateDeepLink(const std::string& url) {
    // Stored before the hooks run, so a hook that reads AbsoluteURL sees the new link. The same
    // link given twice is delivered twice.
    absoluteURL_ = url;
    auto components = components_;
    for (auto* c : components)
        if (c->created_ && c->IsActiveAndEnabled())
            Guard(c, "OnDeepLinkActivated", [&] { c->OnDeepLinkActivated(url); });
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the hooks, so a hook that calls Quit again does not start a second round.
    quitRequested_ = true;
    auto components = components_;
    for (auto* c : components)
        if (c->created_ && c->IsActiveAndEnabled()) Guard(c, "OnQuitting", [&] { c->OnQuitting(); });
}

int Engine::AddSystem(SystemPhase phase, std::function<void(float)> system) {
    // Ids are not reused, so removing one a second time does nothing.
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const SystemEntry& s) { return s.id == id; });
}

void Engine::RunSystems(SystemPhase phase, float dt) {
    // Systems may add or remove systems while running. With the copy, one removed during the pass
    // may still run in it, and one added waits for a later pass.
    auto systems = systems_;
    for (auto& s : systems) {
        if (s.phase != phase) continue;
        try {
            s.run(dt);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void Engine::Step() {
    ApplySceneLoad();
    inFrame_ = true;
    ++frameCount_;
    double now = clock_.RealSeconds();
    unscaledDeltaTime_ = static_cast<float>(now - lastReal_);
    lastReal_ = now;
    // With a delta of 0.02 and a scale of 0.5, time_ grows by 0.01. At scale 0 it stands still, so
    // Seconds waits hold while RealSeconds waits still end.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;

    ++tick_;
    RunStartHooks();
    RunFrameHooks(deltaTime_);
    RunSystems(SystemPhase::AfterFrameHooks, deltaTime_);
    ++tick_;
    ResumeRoutines(false);
    // The new tick lets an EndOfFrame wait recorded at the previous pass's tick end in this same
    // frame.
    ++tick_;
    ResumeRoutines(true);
    RunSystems(SystemPhase::EndOfFrame, deltaTime_);
    DestroyPending();
    inFrame_ = false;
    ApplySceneLoad();
}

void Engine::RunStartHooks() {
    // Only components that have not started are visited; the list shrinks as they start.
    size_t count = unstarted_.size();
    for (size_t i = 0; i < count && i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (c->started_ || !c->created_ || !c->IsActiveAndEnabled()) continue;
        // Set before the hook, so one that throws is not run again.
        c->started_ = true;
        Guard(c, "OnSceneStart", [c] { c->OnSceneStart(); });
    }
    // Removed only after the walk, so indices do not shift. Inactive components stay listed and
    // start in the first frame that finds them active and enabled.
    std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Engine::RunFrameHooks(float dt) {
    // Components added during the pass wait for the next frame; none are removed until the end.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        // A component that becomes active during this pass without having started gets
        // OnSceneStart in a later frame, before its first OnFrame.
        if (!c->started_ || !c->IsActiveAndEnabled()) continue;
        try {
            c->OnFrame(dt);
        } catch (...) {
            LogHookError(c, "OnFrame", std::current_exception());
        }
    }
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    auto handle = routine.Release();
    auto state = std::make_shared<RoutineState>();
    state->self_ = state;
    state->engine_ = this;
    state->owner_ = Weak<Component>(&owner);
    state->ownerType_ = &typeid(owner);
    // An empty routine yields a state that is already finished, with no warning.
    if (!handle) {
        state->finished_ = true;
        return RoutineHandle(state);
    }
    state->handle_ = handle;
    handle.promise().state = state.get();
    if (owner.IsDestroying() || owner.Object().IsDestroying() || !owner.Object().ActiveInHierarchy()) {
        // A routine cannot start on an inactive or destroyed object.
        Log::Warning("Routine not started: " + state->OwnerName() + " is inactive");
        state->finished_ = true;
        handle.destroy();
        state->handle_ = {};
        return RoutineHandle(state);
    }
    owner.PruneRoutines();
    // Listed before the first Resume, so the body can already be found and stopped by
    // StopAllRoutines.
    owner.routines_.push_back(state);
    routines_.push_back(state);
    // Runs the body up to its first wait inside this call, so the routine may be over before the
    // caller has its handle.
    Resume(state);
    return RoutineHandle(state);
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished_) return;
    state->stopRequested_ = true;
    // A routine stopping itself is torn down once it suspends.
    if (state->resuming_) return;
    state->finished_ = true;
    state->predicate_ = nullptr;
    if (state->handle_) {
        // The handle is taken out of the state before the coroutine is destroyed, so destructors
        // of its locals that call back in find nothing left to resume or destroy.
        auto h = std::exchange(state->handle_, {});
        h.destroy();
    }
    // Waiters carry on as if the routine had ended normally, with no error passed. The kind_ check
    // leaves out a waiter that has moved on to another wait.
    auto waiters = state->waiters_;
    for (auto& w : waiters)
        if (auto waiter = w.lock(); waiter && !waiter->finished_ && waiter->kind_ == WaitKind::Routine) Resume(waiter);
}

void Engine::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished_ || state->stopRequested_ || !state->handle_) return;
    Component* owner = state->owner_.Get();
    // A routine that comes due while its object is inactive is ended, not paused. Disabling only
    // the component does not end it.
    if (!owner || owner->IsDestroying() || !owner->Object().ActiveInHierarchy()) {
        StopRoutine(state);
        return;
    }
    state->kind_ = WaitKind::None;
    state->predicate_ = nullptr; // what a predicate captured goes with its wait
    // While this is set, StopRoutine only records the request, because a running coroutine must
    // not be destroyed.
    state->resuming_ = true;
    state->handle_.resume();
    state->resuming_ = false;
    // Checked before stopRequested_, so a routine that stops itself and then runs to its end still
    // goes through Finish and can report an error.
    if (state->handle_.done())
        Finish(state);
    else if (state->stopRequested_)
        StopRoutine(state);
}

void Engine::Finish(const std::shared_ptr<RoutineState>& state) {
    state->finished_ = true;
    if (state->handle_) {
        auto h = std::exchange(state->handle_, {});
        h.destroy();
    }
    std::vector<std::shared_ptr<RoutineState>> waiters;
    for (auto& w : state->waiters_)
        if (auto waiter = w.lock(); waiter && !waiter->finished_ && waiter->kind_ == WaitKind::Routine)
            waiters.push_back(waiter);
    // The error is handed to every waiter before any of them resumes. If A waits for B and B for
    // C, an error in C that passes through B is logged once, for A.
    if (state->pendingError_) {
        state->failed_ = true;
        // The outermost routine reports the error; routines waiting for this one fail with it.
        if (waiters.empty())
            Log::Write(Log::Level::Exception, "Routine of " + state->OwnerName() + " failed: " + Log::Describe(state->pendingError_));
        for (auto& waiter : waiters) waiter->pendingError_ = state->pendingError_;
    }
    for (auto& waiter : waiters) Resume(waiter);
}

bool Engine::WaitSatisfied(RoutineState& state) {
    // A wait recorded at tick 8 is passed over while tick_ is 8 and can be satisfied from 9 on, so
    // a routine is not resumed twice in one pass.
    if (state.tick_ >= tick_) return false;
    // None and Routine are never satisfied by polling; a routine waiting for another is woken
    // directly by Finish or StopRoutine. EndOfFrame is tested in ResumeRoutines.
    switch (state.kind_) {
    case WaitKind::None:
    case WaitKind::Routine:
    case WaitKind::EndOfFrame: return false;
    // With until_ at 10, the wait ends in frame 11.
    case WaitKind::NextFrame: return static_cast<double>(frameCount_) > state.until_;
    case WaitKind::Seconds: return time_ >= state.until_;
    case WaitKind::RealSeconds: return RealTimeSinceStart() >= state.until_;
    case WaitKind::Until:
        try {
            return state.predicate_ && state.predicate_();
        } catch (...) {
            // A predicate that throws counts as satisfied, so the routine is resumed with the
            // error pending instead of waiting on.
            state.pendingError_ = std::current_exception();
            return true;
        }
    }
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started during the pass have already run to their first wait and are left for a
    // later pass.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        // Holds its own reference, because resuming may grow routines_ and move its elements.
        auto state = routines_[i];
        if (state->finished_) continue;
        bool ready = endOfFrame ? (state->kind_ == WaitKind::EndOfFrame && state->tick_ < tick_) : WaitSatisfied(*state);
        if (ready) Resume(state);
    }
    std::erase_if(routines_, [](const auto& r) { return r->finished_; });
}

RoutineHandle Engine::RunRoutine(Routine routine) {
    GameObject* host = RoutineHost();
    return StartRoutine(*host->GetComponent<Component>(), std::move(routine));
}

GameObject* Engine::RoutineHost() {
    if (auto* host = routineHost_.Get(); host && !host->IsDestroying()) return host;
    GameObject* host = GameObject::Create("RoutineHost");
    // Keeps a scene load from ending the routines that run here.
    host->DontDestroyOnLoad();
    host->AddComponent<RoutineHostComponent>();
    routineHost_ = host;
    return host;
}

// Hooks may destroy, build or move other objects while this runs. Each round runs the hooks of
// what is doomed by then; nothing is unlinked or freed until no hook has anything left to doom, so
// every destroyed component hears OnDestroyed once and no list is walked while it changes.
void Engine::DestroyPending() {
    if (!destroyPending_) return;
    while (destroyPending_) {
        // Lowered before the hooks, so that whatever they doom can raise it again and bring
        // another round.
        destroyPending_ = false;
        RunDestroyHooks();
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* o = objects_[i].get();
            // A live object that a hook moved under a doomed one goes with it.
            if (!o->destroying_ && o->parent_ && o->parent_->destroying_) GameObject::Destroy(o);
            // A doomed child that a hook moved out before its parent's turn has not been heard yet.
            if (o->destroying_ && !o->destroyHooksRun_) destroyPending_ = true;
        }
    }
    ReleaseDestroyed();
}

void Engine::RunDestroyHooks() {
    // Whole objects first, parents before children; then lone components.
    std::vector<GameObject*> doomed;
    // An object whose doomed parent is still waiting for its hooks is left out, since DestroyNow
    // on the parent reaches it. Of a doomed root, child and grandchild only the root is listed.
    for (auto& o : objects_)
        if (o->destroying_ && !o->destroyHooksRun_ && !(o->parent_ && o->parent_->destroying_ && !o->parent_->destroyHooksRun_))
            doomed.push_back(o.get());
    for (auto* o : doomed) DestroyNow(o);

    // Components of the objects just handled have created_ cleared by now, so this finds only
    // those destroyed on their own.
    std::vector<Component*> lone;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->destroying_ && c->created_) lone.push_back(c.get());
    for (auto* c : lone) RunComponentDestroyHooks(c);
}

void Engine::RunComponentDestroyHooks(Component* c) {
    if (!c->created_) return;
    // Set only while an OnEnabled is still unmatched, so OnDisabled is not sent to a component
    // that was never announced as enabled or has already heard it.
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        Guard(c, "OnDisabled", [c] { c->OnDisabled(); });
    }
    Guard(c, "OnDestroyed", [c] { c->OnDestroyed(); });
    c->created_ = false;
}

void Engine::DestroyNow(GameObject* object) {
    if (object->destroyHooksRun_) return;
    object->destroyHooksRun_ = true;
    std::vector<Component*> components;
    // All components are marked before the first hook runs, so each hook sees its siblings as
    // being destroyed. The copied list stays valid if a hook adds a component.
    for (auto& c : object->components_) {
        c->destroying_ = true;
        components.push_back(c.get());
    }
    for (auto* c : components) RunComponentDestroyHooks(c);
    auto children = object->children_;
    for (auto* child : children) {
        // Moved here by a hook after the object was doomed.
        if (!child->destroying_) GameObject::Destroy(child);
        // A child that a hook moved elsewhere is left to the next round of DestroyPending.
        if (child->parent_ == object) DestroyNow(child);
    }
    // Under a doomed parent the link can stay, as both are freed together.
    if (object->parent_ && !object->parent_->destroying_) std::erase(object->parent_->children_, object);
}

// The engine's lists are made whole before any destructor runs.
void Engine::ReleaseDestroyed() {
    auto gone = [](Component* c) { return c->destroying_ || c->object_->destroying_; };
    std::erase_if(components_, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(pendingCreated_, gone);

    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    for (auto& o : objects_) {
        if (o->destroying_) {
            // A hook may have moved it under a live parent.
            if (o->parent_ && !o->parent_->destroying_) std::erase(o->parent_->children_, o.get());
            // Its components are freed along with it.
            continue;
        }
        auto& list = o->components_;
        for (auto& c : list)
            if (c->destroying_) deadComponents.push_back(std::move(c));
        std::erase(list, nullptr);
    }
    for (auto& o : objects_)
        if (o->destroying_) deadObjects.push_back(std::move(o));
    std::erase(objects_, nullptr);
    // These come only from objects that live on, so the Component destructor can still reach the
    // engine through object_.
    deadComponents.clear();
    deadObjects.clear();
}

} // namespace Platform
