#pragma once
// A callable with an identity, so that a registration can be found again and removed: two
// delegates are equal when they name the same object and the same member function (or the same
// free function). A delegate made from a lambda is equal only to its own copies. An empty
// delegate (default made) is the "missing" callback. Plain value; no thread of its own.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

namespace Ostrel::Core {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // An object and one of its member functions (of its class or a base).
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(T* object, R (C::*method)(Args...))
        : call_(object ? std::function<R(Args...)>([object, method](Args... args) -> R {
                  return (static_cast<C*>(object)->*method)(std::forward<Args>(args)...);
              })
                       : std::function<R(Args...)>()),
          target_(static_cast<const void*>(static_cast<C*>(object))), methodType_(typeid(C)) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_.data(), &method, sizeof(method));
    }

    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(T* object, R (C::*method)(Args...) const)
        : call_(object ? std::function<R(Args...)>([object, method](Args... args) -> R {
                  return (static_cast<const C*>(object)->*method)(std::forward<Args>(args)...);
              })
                       : std::function<R(Args...)>()),
          target_(static_cast<const void*>(static_cast<const C*>(object))), methodType_(typeid(const C)) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_.data(), &method, sizeof(method));
    }

    // A free or static function.
    Delegate(R (*function)(Args...))
        : call_(function ? std::function<R(Args...)>(function) : std::function<R(Args...)>()),
          target_(reinterpret_cast<const void*>(function)), methodType_(typeid(void)) {}

    // Any other callable (a lambda): its identity is this registration and its copies.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, Args...>)
    Delegate(F&& callable)
        : call_(std::forward<F>(callable)), identity_(std::make_shared<const char>('\0')), methodType_(typeid(F)) {
        target_ = identity_.get();
        if (!call_) *this = Delegate();
    }

    explicit operator bool() const { return static_cast<bool>(call_); }

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.call_ || !b.call_) return !a.call_ && !b.call_;
        return a.target_ == b.target_ && a.methodType_ == b.methodType_ && a.method_ == b.method_;
    }

private:
    std::function<R(Args...)> call_;
    std::shared_ptr<const char> identity_; // keeps a lambda's identity address unique while it lives
    const void* target_ = nullptr;
    std::type_index methodType_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
};

} // namespace Ostrel::Core
