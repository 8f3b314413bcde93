/*
 * Keeps a component's enabled state and its routines, leaving hook calls and routine execution to
 * the engine that owns its object. Every change of state goes through RefreshEnabledState, which
 * compares what should hold with what was last announced, so OnEnabled and OnDisabled alternate.
 */
#include "platform/engine/Component.h"

#include <cxxabi.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace Platform {

Component::Component() : life_(std::make_shared<const bool>(true)) {}

Component::~Component() {
    for (auto& r : routines_)
        if (r->IsRunning() && object_) object_->Owner().StopRoutine(r);
}

Engine& Component::Owner() const { return object_->Owner(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->ActiveInHierarchy() && !object_->IsDestroying();
}

void Component::RefreshEnabledState() {
    // Before OnCreated has its turn nothing is announced; RunCreated calls this again once
    // created_ is set.
    if (!created_) return;
    bool should = IsActiveAndEnabled();
    if (should == enabledNotified_) return;
    enabledNotified_ = should;
    Owner().Guard(this, should ? "OnEnabled" : "OnDisabled", [&] {
        if (should)
            OnEnabled();
        else
            OnDisabled();
    });
}

RoutineHandle Component::StartRoutine(Routine routine) { return Owner().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.State()) Owner().StopRoutine(handle.State());
}

void Component::StopAllRoutines() {
    // Walks a copy, because stopping a routine resumes its waiters, and those may start routines
    // here and change routines_.
    auto routines = routines_;
    for (auto& r : routines) Owner().StopRoutine(r);
    PruneRoutines();
}

void Component::PruneRoutines() {
    std::erase_if(routines_, [](const auto& r) { return !r->IsRunning(); });
}

namespace {
std::string Demangle(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so the caller frees it; a null pointer is
    // fine here.
    std::free(demangled);
    return name;
}
} // namespace

std::string SimpleTypeName(const std::type_info& type) {
    std::string name = Demangle(type);
    // Template arguments may hold "::" too; only the outer name counts.
    auto end = name.find('<');
    // For "A::B<C::D>" the search runs backwards from the "<" and finds the first "::", giving
    // "B<C::D>".
    auto cut = name.rfind("::", end);
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string Component::TypeName() const { return Demangle(typeid(*this)); }

} // namespace Platform
