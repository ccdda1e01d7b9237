#pragma once
// A facility plugged into the frame loop (physics, rendering, input, audio, web requests).
// The loop calls each registered module at fixed points of a frame; every call does nothing by default.

namespace engine {

class Scene;

class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// Start of a frame, before any fixed step: poll input, web requests.
    virtual void BeginFrame() {}
    /// One physics solve of `stepSeconds`, after the components' fixed-step calls.
    virtual void FixedStep(float stepSeconds) {}
    /// Right after FixedStep: dispatch buffered contacts to components.
    virtual void AfterFixedStep() {}
    /// After the late per-frame calls: draw.
    virtual void Render() {}
    /// After render and end-of-frame routines, before deferred destruction.
    virtual void EndFrame() {}
    /// The engine is shutting down.
    virtual void Shutdown() {}
};

}  // namespace engine
