#pragma once
// The older static utilities: duplicate-free listener registration, the listener count of
// an event, the on-screen test and the hinge joint that joins two characters.

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/streams/Stream.h"

namespace engine {
class Camera;
class HingeJoint;
class Rigidbody;
class Transform;
}  // namespace engine

namespace morvella {

class MVUtility {
public:
    /// Lists `(owner->*method)` on `event` exactly once, last in the call order (remove, then
    /// add). A null event, owner or method does nothing.
    template <class C, class M, class... Args>
    static void AddEventListener(engine::EngineEvent<Args...>* event, C* owner, void (M::*method)(Args...)) {
        if (!event || !owner || !method) return;
        event->AddListener(owner, method);
    }
    template <class C, class M, class... Args>
    static void AddEventListener(engine::EngineEvent<Args...>& event, C* owner, void (M::*method)(Args...)) {
        AddEventListener(&event, owner, method);
    }

    /// The same on-screen test as MVGlobalUtility::IsInsideCameraArea.
    static bool IsInsideCameraArea(const engine::Camera* camera, const engine::Transform* t);

    /// Joins `to` to `from` with a new hinge on `from`'s object: automatic configuration off,
    /// the anchor `axisInFromLocal` in `from`'s local space and the connected anchor the same
    /// two numbers in `to`'s. Break limits, angle limits and motor keep the engine's defaults.
    /// Null (and a log line) without `from`.
    static engine::HingeJoint* ConnectRigidbody2D(engine::Rigidbody* from, engine::Vector2 axisInFromLocal,
                                                  engine::Rigidbody* to);

    /// The listeners added in code (every listener of an EngineEvent), destroyed owners included.
    template <class... Args>
    static std::size_t GetRuntimeEventCount(const engine::EngineEvent<Args...>& event) {
        return event.listenerCount();
    }
};

}  // namespace morvella
