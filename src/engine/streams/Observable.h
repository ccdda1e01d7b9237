#pragma once
// A read-only stream of values of type T: what a component hands out of its private Subject.
// Subscribing gives a Subscription; operators build new streams on top of this one and
// subscribe to it only when they are subscribed to themselves (each subscriber gets its own
// chain). A default-made Observable never sends anything.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/streams/Subscription.h"

namespace engine {

/// The value of a stream that only says "now" (the per-frame stream, clicks without data).
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

namespace detail {

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;  // may be empty
};

template <class T>
class Source {
public:
    virtual ~Source() = default;
    virtual Subscription Subscribe(Observer<T> observer) = 0;
};

template <class T, class F>
class FunctionSource final : public Source<T> {
public:
    explicit FunctionSource(F subscribe) : _subscribe(std::move(subscribe)) {}
    Subscription Subscribe(Observer<T> observer) override { return _subscribe(std::move(observer)); }

private:
    F _subscribe;
};

}  // namespace detail

template <class T>
class Observable {
public:
    using ValueType = T;

    Observable() = default;
    explicit Observable(std::shared_ptr<detail::Source<T>> source) : _source(std::move(source)) {}

    /// `onNext` takes the value (`const T&`) or nothing. `onCompleted` runs once if the
    /// stream ends by itself (not when the subscription is disposed).
    template <class F>
    Subscription Subscribe(F&& onNext, std::function<void()> onCompleted = {}) const;

    /// Values for which `pred(value)` holds.
    template <class P>
    Observable Where(P pred) const;
    /// Each value mapped through `fn`.
    template <class F>
    auto Select(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>>;
    /// The first `count` values, then completes (at once for a count of 0 or less).
    Observable Take(int count) const;
    /// Values until `other` sends its first value, then completes.
    template <class U>
    Observable TakeUntil(const Observable<U>& other) const;
    /// Values from the first value of `other` on.
    template <class U>
    Observable SkipUntil(const Observable<U>& other) const;
    /// Subscribes to this stream again each time it completes; ends only when disposed.
    /// A stream that completes during the subscription itself (an ended subject) would
    /// repeat forever within one call, so then the repeat completes instead.
    Observable Repeat() const;
    /// The first value (that passes `pred`), then completes; completes without a value
    /// when this stream ends first.
    Observable First() const { return Take(1); }
    template <class P>
    Observable First(P pred) const {
        return Where(std::move(pred)).Take(1);
    }

    /// Builds a stream from `subscribe(detail::Observer<T>) -> Subscription`.
    template <class F>
    static Observable Create(F subscribe) {
        return Observable(std::make_shared<detail::FunctionSource<T, F>>(std::move(subscribe)));
    }

private:
    Subscription SubscribeObserver(detail::Observer<T> observer) const {
        return _source ? _source->Subscribe(std::move(observer)) : Subscription();
    }
    template <class>
    friend class Observable;

    std::shared_ptr<detail::Source<T>> _source;
};

namespace detail {

/// The state of an operator that sits between its upstream subscriptions and one
/// downstream observer. `down` is never cleared while the state lives: its onNext may be
/// running when the state ends.
template <class T>
class Relay : public Disposable {
public:
    explicit Relay(Observer<T> observer) : down(std::move(observer)) {}

    void Emit(const T& value) {
        if (!done) down.onNext(value);
    }
    void Complete() {
        if (done) return;
        auto keep = shared_from_this();
        done = true;
        DisposeUpstream();
        if (auto completed = std::move(down.onCompleted)) completed();
    }
    void Dispose() override {
        if (done) return;
        auto keep = shared_from_this();
        done = true;
        DisposeUpstream();
    }
    /// Stores an upstream subscription, ending it at once when the relay ended meanwhile.
    void Hold(WeakSubscription& slot, Subscription subscription) {
        if (done)
            subscription.Dispose();
        else
            slot = std::move(subscription);
    }

    Observer<T> down;
    bool done = false;

protected:
    virtual void DisposeUpstream() = 0;
};

template <class T>
class TakeRelay final : public Relay<T> {
public:
    TakeRelay(Observer<T> observer, int count) : Relay<T>(std::move(observer)), left(count) {}
    WeakSubscription up;
    int left;

private:
    void DisposeUpstream() override { up.Dispose(); }
};

template <class T>
class UntilRelay final : public Relay<T> {
public:
    using Relay<T>::Relay;
    WeakSubscription up;
    WeakSubscription trigger;
    bool open = false;

private:
    void DisposeUpstream() override {
        trigger.Dispose();
        up.Dispose();
    }
};

template <class T>
class RepeatRelay final : public Relay<T> {
public:
    RepeatRelay(Observer<T> observer, Observable<T> source)
        : Relay<T>(std::move(observer)), source(std::move(source)) {}

    void Start() {
        auto self = std::static_pointer_cast<RepeatRelay>(this->shared_from_this());
        subscribing = true;
        completedEarly = false;
        Subscription sub = source.Subscribe([self](const T& v) { self->Emit(v); }, [self] { self->Again(); });
        subscribing = false;
        if (completedEarly) {
            this->Complete();
            return;
        }
        this->Hold(up, std::move(sub));
    }
    void Again() {
        if (this->done) return;
        if (subscribing) {
            completedEarly = true;
            return;
        }
        auto keep = this->shared_from_this();
        up.Dispose();
        Start();
    }

    Observable<T> source;
    WeakSubscription up;
    bool subscribing = false;
    bool completedEarly = false;

private:
    void DisposeUpstream() override { up.Dispose(); }
};

}  // namespace detail

template <class T>
template <class F>
Subscription Observable<T>::Subscribe(F&& onNext, std::function<void()> onCompleted) const {
    detail::Observer<T> observer;
    if constexpr (std::is_invocable_v<F&, const T&>) {
        observer.onNext = std::forward<F>(onNext);
    } else {
        static_assert(std::is_invocable_v<F&>, "onNext must take the stream's value or nothing");
        observer.onNext = [f = std::forward<F>(onNext)](const T&) mutable { f(); };
    }
    if (!observer.onNext) observer.onNext = [](const T&) {};
    observer.onCompleted = std::move(onCompleted);
    return SubscribeObserver(std::move(observer));
}

template <class T>
template <class P>
Observable<T> Observable<T>::Where(P pred) const {
    return Create([source = *this, pred = std::move(pred)](detail::Observer<T> down) {
        return source.SubscribeObserver({[pred, next = std::move(down.onNext)](const T& v) mutable {
                                             if (pred(v)) next(v);
                                         },
                                         std::move(down.onCompleted)});
    });
}

template <class T>
template <class F>
auto Observable<T>::Select(F fn) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return Observable<U>::Create([source = *this, fn = std::move(fn)](detail::Observer<U> down) {
        return source.SubscribeObserver(
            {[fn, next = std::move(down.onNext)](const T& v) mutable { next(fn(v)); },
             std::move(down.onCompleted)});
    });
}

template <class T>
Observable<T> Observable<T>::Take(int count) const {
    return Create([source = *this, count](detail::Observer<T> down) {
        if (count <= 0) {
            if (down.onCompleted) down.onCompleted();
            return Subscription();
        }
        auto relay = std::make_shared<detail::TakeRelay<T>>(std::move(down), count);
        relay->Hold(relay->up, source.Subscribe(
                                   [relay](const T& v) {
                                       // Counted before sending: the value may cause another.
                                       if (relay->done || relay->left <= 0) return;
                                       --relay->left;
                                       relay->Emit(v);
                                       if (relay->left == 0) relay->Complete();
                                   },
                                   [relay] { relay->Complete(); }));
        return Subscription(relay);
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::TakeUntil(const Observable<U>& other) const {
    return Create([source = *this, other](detail::Observer<T> down) {
        auto relay = std::make_shared<detail::UntilRelay<T>>(std::move(down));
        relay->Hold(relay->trigger, other.Subscribe([relay](const U&) { relay->Complete(); }));
        if (!relay->done)
            relay->Hold(relay->up, source.Subscribe([relay](const T& v) { relay->Emit(v); },
                                                    [relay] { relay->Complete(); }));
        return Subscription(relay);
    });
}

template <class T>
template <class U>
Observable<T> Observable<T>::SkipUntil(const Observable<U>& other) const {
    return Create([source = *this, other](detail::Observer<T> down) {
        auto relay = std::make_shared<detail::UntilRelay<T>>(std::move(down));
        relay->Hold(relay->trigger, other.Subscribe([relay](const U&) {
            relay->open = true;
            relay->trigger.Dispose();
        }));
        relay->Hold(relay->up, source.Subscribe(
                                   [relay](const T& v) {
                                       if (relay->open) relay->Emit(v);
                                   },
                                   [relay] { relay->Complete(); }));
        return Subscription(relay);
    });
}

template <class T>
Observable<T> Observable<T>::Repeat() const {
    return Create([source = *this](detail::Observer<T> down) {
        auto relay = std::make_shared<detail::RepeatRelay<T>>(std::move(down), source);
        relay->Start();
        return Subscription(relay);
    });
}

}  // namespace engine
