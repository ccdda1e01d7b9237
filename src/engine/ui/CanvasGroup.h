#pragma once
// Fades and locks a part of an interface at once: `_alpha` multiplies the opacity of every
// graphic below (groups nest by multiplying); `_interactable` off makes every control below
// ignore the player; `_blocksRaycasts` off lets pointers pass through everything below.
// A group with `_ignoreParentGroups` starts afresh. "alpha" is animatable.

#include "engine/animation/AnimationTarget.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Transform;

class CanvasGroup : public Component, public AnimationTarget {
public:
    float alpha() const { return _alpha; }
    void set_alpha(float alpha) { _alpha = Mathf::Clamp01(alpha); }
    bool interactable() const { return _interactable; }
    void set_interactable(bool interactable) { _interactable = interactable; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void set_blocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void set_ignoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    /// What the groups above and on `object` add up to.
    static float AlphaAt(const Transform& object);
    static bool InteractableAt(const Transform& object);
    static bool BlocksRaycastsAt(const Transform& object);

    bool BindFloat(std::string_view property, FloatProperty& out) override;
    void Reflect(Reflector& r) override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
