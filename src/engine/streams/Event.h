#pragma once
// A process-wide event: a list of listeners called in the order they were (last) added.
// A component method is added with remove-then-add, so one (owner, method) pair is listed
// once and re-adding moves it to the end; once its owner is destroyed it stays listed and
// is skipped. Free functions are added by id. During Invoke, listeners may remove or add
// listeners: removed ones are not called any more, added ones wait for the next Invoke.
// A listener may even destroy the event; the dispatch stops there.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

template <class... Args>
class EngineEvent {
public:
    using ListenerId = std::uint64_t;

    EngineEvent() = default;
    ~EngineEvent() {
        if (_gone) *_gone = true;
    }
    EngineEvent(const EngineEvent&) = delete;
    EngineEvent& operator=(const EngineEvent&) = delete;

    /// Lists `(owner->*method)(args...)` last, removing an earlier entry of the same pair.
    /// A null owner adds nothing.
    template <class C, std::derived_from<Component> M>
    requires std::derived_from<C, M>
    void AddListener(C* owner, void (M::*method)(Args...)) {
        if (!owner || !method) return;
        RemoveListener(owner, method);
        Add(Ref<Component>(owner), MethodCall<M>{owner, method});
    }
    /// Lists a free function last; it stays until removed by the id returned (never 0).
    ListenerId AddListener(std::function<void(Args...)> listener) {
        if (!listener) return 0;
        return Add({}, std::move(listener));
    }

    template <class C, std::derived_from<Component> M>
    requires std::derived_from<C, M>
    void RemoveListener(C* owner, void (M::*method)(Args...)) {
        if (!owner) return;
        const Component* key = owner;
        for (auto& l : _listeners) {
            if (l->removed || !l->owned || l->owner.get() != key) continue;
            const auto* call = l->call.template target<MethodCall<M>>();
            if (call && call->method == method) {
                Remove(*l);  // may sweep: leave the loop at once
                return;
            }
        }
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : _listeners)
            if (!l->removed && !l->owned && l->id == id) {
                Remove(*l);  // may sweep: leave the loop at once
                return;
            }
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners) l->removed = true;
        _count = 0;
        if (_depth > 0)
            _dirty = true;
        else
            Sweep();
    }

    void Invoke(Args... args) {
        bool gone = false;
        bool* outer = _gone;
        _gone = &gone;
        ++_depth;
        struct Finish {
            EngineEvent& event;
            bool& gone;
            bool* outer;
            ~Finish() {
                if (gone) {
                    if (outer) *outer = true;
                    return;
                }
                event._gone = outer;
                if (--event._depth == 0 && event._dirty) event.Sweep();
            }
        } finish{*this, gone, outer};
        // Listeners added during the loop sit past `count`.
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            Listener& l = *_listeners[i];
            if (l.removed || (l.owned && !l.owner)) continue;
            l.call(args...);
            if (gone) return;
        }
    }

    /// Listed entries, those of destroyed owners included.
    std::size_t listenerCount() const { return _count; }

private:
    template <class C>
    struct MethodCall {
        C* owner;
        void (C::*method)(Args...);
        void operator()(Args... args) const { (owner->*method)(std::forward<Args>(args)...); }
    };

    struct Listener {
        Ref<Component> owner;
        bool owned = false;
        bool removed = false;
        ListenerId id = 0;
        std::function<void(Args...)> call;
    };

    ListenerId Add(Ref<Component> owner, std::function<void(Args...)> call) {
        auto l = std::make_unique<Listener>();
        l->owned = static_cast<bool>(owner);
        l->owner = std::move(owner);
        l->id = ++_lastId;
        l->call = std::move(call);
        _listeners.push_back(std::move(l));
        ++_count;
        return _lastId;
    }

    void Remove(Listener& l) {
        l.removed = true;
        --_count;
        if (_depth > 0)
            _dirty = true;
        else
            Sweep();
    }

    void Sweep() {
        _dirty = false;
        // Freed after the list is whole again: a listener's destructor may reach this event.
        std::vector<std::unique_ptr<Listener>> gone;
        std::erase_if(_listeners, [&gone](std::unique_ptr<Listener>& l) {
            if (!l->removed) return false;
            gone.push_back(std::move(l));
            return true;
        });
    }

    // Listeners are boxed so that adding during Invoke never moves the one being called.
    std::vector<std::unique_ptr<Listener>> _listeners;
    std::size_t _count = 0;
    ListenerId _lastId = 0;
    int _depth = 0;
    bool _dirty = false;
    bool* _gone = nullptr;  // set by the innermost Invoke running
};

}  // namespace engine
