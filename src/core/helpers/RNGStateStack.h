#pragma once
// One saved state of the engine's global random generator. A stage with level settings
// pushes the running state before it sets the level's own, and pops it back when it ends,
// so the rest of the program continues the sequence it was in. Every engine's end empties it.

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

namespace morvella {

class RNGStateStack {
public:
    static bool isStacked() { return _isStacked; }
    /// Stores `state` in the single slot; a second push overwrites the first.
    static void Push(engine::Random::State state) {
        _state = state;
        _isStacked = true;
    }
    /// Clears the mark and returns the stored state (all zeros before any push).
    static engine::Random::State Pop() {
        _isStacked = false;
        return _state;
    }

private:
    static inline bool _isStacked = false;
    static inline engine::Random::State _state{};
    static inline const bool _processReset = engine::ProcessState::Register("random-state stack", [] {
        _isStacked = false;
        _state = {};
    });
};

}  // namespace morvella
