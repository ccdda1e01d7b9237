#pragma once
// A tween of a T from a start to a target over a duration (`_delay`), eased by a shared
// function. The owner calls Interpolate() and then Update(dt) itself; nothing is allocated
// per update.

#include <functional>

#include "core/interp/IInterpolatable.h"
#include "core/interp/IntrpType.h"

namespace morvella {

template <class T>
class IntrpFrame : public IInterpolatable {
public:
    using Callback = std::function<void(T)>;

    const T& from() const { return _from; }
    const T& to() const { return _to; }
    const T& value() const { return _value; }
    float elapsed() const { return _elapsed; }
    float t() const { return _t; }
    /// Replaces the easing (an authored curve, say).
    void set_proc(IntrpProc proc) { _proc = std::move(proc); }

    Callback onUpdate;
    Callback onFinish;

    bool Update(float dt) override {
        if (!_isInterpolated) return false;
        _elapsed += dt;
        if (_elapsed >= _delay) {
            _t = 1;
            _value = _to;
            if (onUpdate) onUpdate(_to);
            if (onFinish) onFinish(_value);
            // Cleared after the callbacks: an Interpolate() inside onFinish does not restart it.
            _isInterpolated = false;
        } else {
            _t = _elapsed / _delay;
            UpdateProc();
            if (onUpdate) onUpdate(_value);
        }
        return _isInterpolated;
    }
    bool NeedUpdate() override { return _isInterpolated; }
    void Interpolate() override {
        _elapsed = 0;
        _isInterpolated = true;
    }
    virtual IntrpFrame& SetFromAndTo(T from, T to) = 0;

    IntrpFrame& SetIntrpType(IntrpType type) {
        _proc = Utilities::ProcOf(type);
        return *this;
    }
    /// The duration in seconds (negative counts as 0).
    IntrpFrame& SetDelay(float seconds) {
        _delay = seconds > 0 ? seconds : 0;
        return *this;
    }
    float GetDelay() const { return _delay; }

protected:
    virtual void UpdateProc() = 0;
    /// What every constructor does after its fields: from/to, easing, callbacks.
    void Setup(T from, T to, IntrpType type, Callback update, Callback finish) {
        SetFromAndTo(from, to);
        SetIntrpType(type);
        onUpdate = std::move(update);
        onFinish = std::move(finish);
    }

    T _from{};
    T _to{};
    T _value{};
    T _difference{};
    float _elapsed = 0;
    float _delay = 0;
    float _t = 0;
    bool _isInterpolated = false;
    IntrpProc _proc;
};

}  // namespace morvella
