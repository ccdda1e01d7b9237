/*
 * Lets a swipe drag a physics body by force. Start subscribes to the three swipe streams of a
 * provider on the same object and does nothing without one. The start of a swipe stores the body
 * it hits in `_picked`, later events pull that body, and the end clears it.
 */
#include "devtools/Rigidbody2dPicker.h"

#include "core/input/ISwipeEventProvider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(Rigidbody2dPicker);

void Rigidbody2dPicker::Reflect(engine::Reflector& r) {
    r("_layerMask", _layerMask);
}

void Rigidbody2dPicker::Start() {
    auto* swipes = sceneObject()->GetComponent<ISwipeEventProvider>();
    if (!swipes) return;
    swipes->StartSwipe().Subscribe([this](engine::Vector2 p) { OnStartSwipe(p); }).AddTo(this);
    swipes->Swipe().Subscribe([this](const SwipeEventData& s) { OnSwipe(s); }).AddTo(this);
    swipes->EndSwipe().Subscribe([this](const SwipeEventData& s) { OnEndSwipe(s); }).AddTo(this);
}

void Rigidbody2dPicker::OnStartSwipe(engine::Vector2 worldPoint) {
    // The direction is zero, so the test stays at the swipe's own point.
    const engine::RaycastHit hit = engine::Physics::Raycast(worldPoint, {0, 0}, 10, _layerMask, {-1, 1});
    if (hit && hit.rigidbody) _picked = hit.rigidbody;
}

void Rigidbody2dPicker::Pull(engine::Vector2 point) {
    // The force grows with distance: a body at (1, 1) and a point at (4, 1) give (3, 0). With
    // nothing picked, the pull does nothing.
    if (engine::Rigidbody* body = _picked.get()) body->AddForce(point - body->position());
}

void Rigidbody2dPicker::OnSwipe(const SwipeEventData& swipe) {
    Pull(swipe.Current);
}

void Rigidbody2dPicker::OnEndSwipe(const SwipeEventData& swipe) {
    Pull(swipe.Current);
    _picked = nullptr;
}

}  // namespace morvella
