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
    Delegate(T* object, R (C::*method)(Args...)) {
        BindMember<C>(static_cast<C*>(object), method);
    }

    template <class T, class C>
        requires std::is_base_of_v<C, T>
    Delegate(const T* object, R (C::*method)(Args...) const) {
        BindMember<const C>(static_cast<const C*>(object), method);
    }

    template <class T, class C>
        requires(std::is_base_of_v<C, T> && !std::is_const_v<T>)
    Delegate(T* object, R (C::*method)(Args...) const) : Delegate(static_cast<const T*>(object), method) {}

    // A free or static function.
    Delegate(R (*function)(Args...)) {
        if (!function) return;
        function_ = function;
        invoke_ = [](const Delegate& d, Args... args) -> R { return d.function_(std::forward<Args>(args)...); };
    }

    // Any other callable (a lambda): its identity is this registration and its copies.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, Args...>)
    Delegate(F&& callable) {
        auto held = std::make_shared<std::function<R(Args...)>>(std::forward<F>(callable));
        if (!*held) return;
        callable_ = std::move(held);
        invoke_ = [](const Delegate& d, Args... args) -> R { return (*d.callable_)(std::forward<Args>(args)...); };
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const {
        if (!invoke_) throw std::bad_function_call();
        return invoke_(*this, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (!a.invoke_ || !b.invoke_) return !a.invoke_ && !b.invoke_;
        return a.invoke_ == b.invoke_ && a.object_ == b.object_ && a.method_ == b.method_ &&
               a.function_ == b.function_ && a.callable_ == b.callable_;
    }

private:
    using Invoker = R (*)(const Delegate&, Args...);
    using Storage = std::array<unsigned char, 2 * sizeof(void*)>;

    // One invoker per class and member function type, so equal invokers with equal bytes mean
    // the same member function of the same class.
    template <class C, class M>
    static R CallMember(const Delegate& d, Args... args) {
        M method;
        std::memcpy(&method, d.method_.data(), sizeof(M));
        return (static_cast<C*>(const_cast<void*>(d.object_))->*method)(std::forward<Args>(args)...);
    }

    template <class C, class M>
    void BindMember(C* object, M method) {
        static_assert(sizeof(M) <= sizeof(Storage), "member function pointer too large");
        if (!object || !method) return;
        object_ = object;
        std::memcpy(method_.data(), &method, sizeof(M));
        invoke_ = &CallMember<C, M>;
    }

    Invoker invoke_ = nullptr;
    const void* object_ = nullptr;
    Storage method_{};
    R (*function_)(Args...) = nullptr;
    std::shared_ptr<std::function<R(Args...)>> callable_;
};

} // namespace Ostrel::Core
