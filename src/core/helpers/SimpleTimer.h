#pragma once
// A countdown its owner advances by hand (usually by the frame's scaled time step).
// Update answers true on exactly one call: the one on which the countdown reaches zero.

namespace morvella {

class SimpleTimer {
public:
    /// Seconds left.
    float time() const { return _time; }
    /// Starts the countdown: both the seconds left and the total become `seconds`.
    void set_time(float seconds) {
        _time = seconds;
        _total = seconds;
    }

    bool Update(float deltaSeconds) {
        if (_time <= 0) return false;
        _time -= deltaSeconds;
        return _time <= 0;
    }
    /// A timer never set counts as finished.
    bool HasFinished() const { return _time <= 0; }
    /// 0 for a timer never set (or set to 0), 1 once finished.
    float GetProgress() const {
        if (_total == 0) return 0;
        if (_time <= 0) return 1;
        return 1 - _time / _total;
    }

private:
    float _time = 0;
    float _total = 0;
};

}  // namespace morvella
