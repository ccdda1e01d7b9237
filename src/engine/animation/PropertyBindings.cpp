/*
 * Maps a property name to a getter and setter pair on a transform or its scene object, so that
 * clip players can handle each value as a float. The closures keep raw pointers and outlive the
 * call, so the caller must check that the object is alive before using them. An unknown name
 * returns false and leaves `out` untouched.
 */
#include "engine/animation/PropertyBindings.h"

namespace engine::detail {

bool TransformProperty(Transform& t, std::string_view property, FloatProperty& out) {
    Transform* p = &t;
    auto axis = [&](Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), int index) {
        out.get = [p, get, index] {
            Vector3 v = (p->*get)();
            return index == 0 ? v.x : index == 1 ? v.y : v.z;
        };
        out.set = [p, get, set, index](float value) {
            // Reads the whole vector afresh and changes one component, so the other two keep their
            // current values.
            Vector3 v = (p->*get)();
            (index == 0 ? v.x : index == 1 ? v.y : v.z) = value;
            (p->*set)(v);
        };
        return true;
    };
    if (property == "position.x") return axis(&Transform::localPosition, &Transform::set_localPosition, 0);
    if (property == "position.y") return axis(&Transform::localPosition, &Transform::set_localPosition, 1);
    if (property == "position.z") return axis(&Transform::localPosition, &Transform::set_localPosition, 2);
    if (property == "scale.x") return axis(&Transform::localScale, &Transform::set_localScale, 0);
    if (property == "scale.y") return axis(&Transform::localScale, &Transform::set_localScale, 1);
    if (property == "scale.z") return axis(&Transform::localScale, &Transform::set_localScale, 2);
    // Both names reach the same single angle.
    if (property == "rotation" || property == "rotation.z") {
        out.get = [p] { return p->localRotation(); };
        out.set = [p](float v) { p->set_localRotation(v); };
        return true;
    }
    if (property == "active") {
        SceneObject* o = p->sceneObject();
        out.get = [o] { return o->activeSelf() ? 1.0f : 0.0f; };
        // Above 0.5 counts as active, so 0.6 activates and exactly 0.5 deactivates.
        out.set = [o](float v) { o->SetActive(v > 0.5f); };
        return true;
    }
    return false;
}

}  // namespace engine::detail
