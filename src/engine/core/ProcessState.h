#pragma once
// The resets of every store that lives for the process (caches, single-instance slots,
// process-wide events, the random generator). Each store registers its reset once, during
// static initialisation; ResetAll puts every one back as it was at process start. The engine
// calls it when it ends, so the next engine in the same process starts from the same state.
//
//   const bool kReset = engine::ProcessState::Register("save cache", [] { Cache() = {}; });

#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    using Reset = void (*)();

    /// Adds `reset` under `name` (for messages); answers true so that a namespace-scope or
    /// static inline constant can hold the call. A reset must not need a running engine.
    static bool Register(const char* name, Reset reset);
    /// Calls every registered reset, in the order they were registered.
    static void ResetAll();
    /// The registered names, in order.
    static std::vector<std::string> names();
};

}  // namespace engine
