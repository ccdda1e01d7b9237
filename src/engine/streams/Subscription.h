#pragma once
// The handle of one subscription to a stream. Dropping the handle leaves the subscription
// running (fire and forget); end it with Dispose, or tie it to a component with AddTo.
// Disposing twice, or after the stream has gone, does nothing.

#include <memory>
#include <utility>

namespace engine {

class Component;

namespace detail {

/// Anything a Subscription can end: a subject's entry or an operator's state.
class Disposable : public std::enable_shared_from_this<Disposable> {
public:
    virtual ~Disposable() = default;
    virtual void Dispose() = 0;
};

class WeakSubscription;

}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::Disposable> impl) : _impl(std::move(impl)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&&) noexcept = default;
    /// Replaces the handle; the subscription it held keeps running.
    Subscription& operator=(Subscription&&) noexcept = default;
    ~Subscription() = default;

    /// Ends the subscription: no more values, no completion call. Empties the handle.
    void Dispose() {
        // Moved out first: the call may free whatever holds this handle.
        if (auto impl = std::move(_impl)) impl->Dispose();
    }

    /// Disposes the subscription when `owner` is destroyed (at the end of the frame of
    /// Destroy). A null owner ties it to nothing. The handle stays usable.
    Subscription& AddTo(Component& owner) &;
    Subscription& AddTo(Component* owner) &;
    Subscription AddTo(Component& owner) &&;
    Subscription AddTo(Component* owner) &&;

    /// True while the handle holds a subscription (even one that has since ended by itself).
    explicit operator bool() const { return _impl != nullptr; }

private:
    friend class detail::WeakSubscription;
    std::shared_ptr<detail::Disposable> _impl;
};

namespace detail {

/// How an operator holds its upstream: the chain is owned from the source down (each
/// stage by the callback of the one before), so links back up are weak and make no cycles.
class WeakSubscription {
public:
    WeakSubscription& operator=(Subscription&& subscription) {
        _impl = subscription._impl;
        subscription._impl.reset();
        return *this;
    }
    void Dispose() {
        auto impl = _impl.lock();
        _impl.reset();
        if (impl) impl->Dispose();
    }

private:
    std::weak_ptr<Disposable> _impl;
};

}  // namespace detail

}  // namespace engine
