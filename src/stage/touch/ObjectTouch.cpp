/*
 * Turns a press on the screen into at most one OnTouched call. Start hooks the tap panel's down
 * stream to Press, which goes from screen point to world ray, from ray to one collider, and from
 * that collider to a listener on its object. A step that finds nothing ends the press silently.
 */
#include "stage/touch/ObjectTouch.h"

#include "core/input/UIClickObserver.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(ObjectTouchDetector);
MV_REGISTER_COMPONENT(ObjectTouchSystem);

void ObjectTouchSystem::Start() {
    MainSceneUI* ui = MainSceneUI::instance();
    Common::UI::UIClickObserver* clicks = ui ? ui->clickObserver() : nullptr;
    if (!clicks) return;
    // The lambda holds a bare `this`, so AddTo binds the subscription to this component's life.
    clicks->down().Subscribe([this](const engine::PointerEventData& p) { Press(p.position); }).AddTo(this);
}

void ObjectTouchSystem::Press(engine::Vector2 screen) {
    engine::Camera* camera = _camera.get() ? _camera.get() : engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    // Only the ray's origin is used, not its direction, which suits an orthographic view of a flat
    // world.
    engine::Collider* found =
        engine::Physics::OverlapCircle({ray.origin.x, ray.origin.y}, _detectionRadius, _layer);
    if (!found) return;
    // The first listener in component order takes the tap; a second one on the same object hears
    // nothing.
    for (engine::Component* c : found->sceneObject()->GetComponents<engine::Component>())
        if (auto* listener = dynamic_cast<IObjectTouchListener*>(c)) {
            listener->OnTouched();
            return;
        }
}

}  // namespace morvella
