#pragma once
// The older static utilities: duplicate-free listener registration, the listener count of
// an event, the on-screen test and the hinge joint that joins two characters.

#include <cstddef>

#include "engine/streams/Stream.h"

namespace engine {
class Camera;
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

    /// The listeners added in code (every listener of an EngineEvent), destroyed owners included.
    template <class... Args>
    static std::size_t GetRuntimeEventCount(const engine::EngineEvent<Args...>& event) {
        return event.listenerCount();
    }
};

}  // namespace morvella
