#pragma once
// The per-frame stream: published once per frame, after the Update calls.

namespace engine {

class UpdateStream {
public:
    /// Called by the frame loop.
    static void Publish();
};

}  // namespace engine
