#pragma once
// Weak handles to scene objects and components: they hold across frames and threads and report
// an object as gone once it has been destroyed at the end of a frame.
#include <memory>

namespace Platform {

// Every scene object and component owns one token; weak handles watch it.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* target) : target_(target), alive_(target ? target->Life() : std::weak_ptr<const bool>{}) {}
    template <class U>
    Weak(const Weak<U>& other) : target_(other.Get()), alive_(other.Token()) {}

    // The object, or null when it is gone (or never was).
    T* Get() const { return alive_.expired() ? nullptr : target_; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    bool IsGone() const { return Get() == nullptr; }
    void Reset() { target_ = nullptr; alive_.reset(); }
    const std::weak_ptr<const bool>& Token() const { return alive_; }
    friend bool operator==(const Weak& a, const Weak& b) { return a.Get() == b.Get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> alive_;
};

} // namespace Platform
