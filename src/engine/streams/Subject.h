#pragma once
// A stream that its owner pushes values into: keep the Subject private and hand out
// AsObservable(). Subscribers are called in subscription order. During a call a subscriber
// may dispose itself or others (they get nothing more) and subscribe new ones (called from
// the next value on). After OnCompleted, new subscribers are told at once that it ended.
// Destroying the subject silently ends every subscription; their handles stay safe.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/streams/Observable.h"

namespace engine {

namespace detail {

template <class T>
class SubjectState final : public Source<T> {
public:
    ~SubjectState() override { DropAll(); }

    Subscription Subscribe(Observer<T> observer) override {
        if (_closed) return {};
        if (_completed) {
            if (observer.onCompleted) observer.onCompleted();
            return {};
        }
        auto entry = std::make_shared<Entry>(std::move(observer), this);
        _entries.push_back(entry);
        ++_active;
        return Subscription(std::move(entry));
    }

    void OnNext(const T& value) {
        if (_completed || _closed) return;
        Dispatching scope(*this);
        // Entries added during the loop sit past `count`: they wait for the next value.
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count && !_completed && !_closed; ++i) {
            Entry* entry = _entries[i].get();
            if (entry->active) entry->observer.onNext(value);
        }
    }

    void OnCompleted() {
        if (_completed || _closed) return;
        _completed = true;
        _dirty = true;
        {
            Dispatching scope(*this);
            const std::size_t count = _entries.size();
            for (std::size_t i = 0; i < count && !_closed; ++i) {
                Entry* entry = _entries[i].get();
                if (!entry->active) continue;
                entry->active = false;
                --_active;
                if (entry->observer.onCompleted) entry->observer.onCompleted();
            }
        }
    }

    /// The subject is gone: no more values, no more subscribers.
    void Close() {
        _closed = true;
        if (_depth == 0)
            DropAll();
        else
            _dirty = true;
    }

    bool HasObservers() const { return _active > 0; }

private:
    struct Entry final : Disposable {
        Entry(Observer<T> o, SubjectState* s) : observer(std::move(o)), owner(s) {}
        void Dispose() override {
            if (!active) return;
            active = false;
            if (owner) owner->Release();
        }
        Observer<T> observer;
        SubjectState* owner;  // null once out of the owner's list
        bool active = true;
    };

    // Keeps removals for the end of the outermost dispatch, so no callback is freed while
    // it runs and no entry moves under the loop. Exceptions from subscribers pass through.
    struct Dispatching {
        explicit Dispatching(SubjectState& s) : state(s) { ++state._depth; }
        ~Dispatching() {
            if (--state._depth == 0 && state._dirty) state.Sweep();
        }
        SubjectState& state;
    };

    void Release() {
        --_active;
        if (_depth > 0)
            _dirty = true;
        else
            Sweep();
    }

    void Sweep() {
        if (_completed || _closed) {
            DropAll();
            return;
        }
        _dirty = false;
        std::vector<std::shared_ptr<Entry>> gone;
        std::erase_if(_entries, [&gone](std::shared_ptr<Entry>& e) {
            if (e->active) return false;
            gone.push_back(std::move(e));
            return true;
        });
        Forget(gone);
    }

    void DropAll() {
        _dirty = false;
        _active = 0;
        std::vector<std::shared_ptr<Entry>> gone = std::move(_entries);
        _entries.clear();
        Forget(gone);
    }

    // Touches only `gone`: freeing a callback may free this state.
    static void Forget(std::vector<std::shared_ptr<Entry>>& gone) {
        for (auto& e : gone) {
            e->owner = nullptr;
            e->active = false;
        }
        for (auto& e : gone) {
            Observer<T> dead;
            std::swap(dead, e->observer);
        }
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    std::size_t _active = 0;
    int _depth = 0;
    bool _dirty = false;
    bool _completed = false;
    bool _closed = false;
};

}  // namespace detail

template <class T>
class Subject {
public:
    Subject() : _state(std::make_shared<detail::SubjectState<T>>()) {}
    ~Subject() {
        if (_state) _state->Close();
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    /// Sends `value` to every subscriber; does nothing once completed.
    void OnNext(const T& value) {
        // A local hold: a subscriber may destroy this subject.
        if (auto state = _state) state->OnNext(value);
    }
    void OnNext() requires std::is_same_v<T, Unit> { OnNext(Unit{}); }
    /// Tells every subscriber that the stream ended, then lets them go.
    void OnCompleted() {
        if (auto state = _state) state->OnCompleted();
    }

    Observable<T> AsObservable() const { return Observable<T>(_state); }
    bool HasObservers() const { return _state->HasObservers(); }

private:
    std::shared_ptr<detail::SubjectState<T>> _state;
};

}  // namespace engine
