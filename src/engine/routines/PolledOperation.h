#pragma once
// An operation that completes over several frames and is polled once per frame
// by the routine waiting on it: scene loads, bundle loads, web requests.

namespace engine {

class PolledOperation {
public:
    virtual ~PolledOperation() = default;
    /// Called once per frame by a waiting routine; answers true while the operation
    /// still needs polling, false once it is done.
    virtual bool Update() = 0;
};

}  // namespace engine
