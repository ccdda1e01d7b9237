/*
 * Answers, for a given object, what the enabled groups on it and above it add up to. The three
 * static queries share one upward walk and cache nothing, so a changed setting or parent shows in
 * the next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(CanvasGroup);

namespace {

/// Walks the enabled groups from `object` upwards until one ignores its parents.
template <class F>
void ForGroups(const Transform& object, F visit) {
    for (const Transform* t = &object; t; t = t->parent()) {
        for (CanvasGroup* g : t->sceneObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            // The group that ignores its parents is itself still counted: at 0.5 under a parent at
            // 0.2, AlphaAt gives 0.5, not 0.1.
            if (g->ignoreParentGroups()) return;
        }
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const Transform& object) {
    float alpha = 1;
    ForGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform& object) {
    bool interactable = true;
    ForGroups(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& object) {
    bool blocks = true;
    ForGroups(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts(); });
    return blocks;
}

bool CanvasGroup::BindFloat(std::string_view property, FloatProperty& out) {
    if (property != "alpha") return false;
    // Writes go through the setter, so an animation that overshoots to 1.2 is clamped to 1. Both
    // callbacks capture this group and must not be called after it is destroyed.
    out = {[this] { return _alpha; }, [this](float v) { set_alpha(v); }};
    return true;
}

void CanvasGroup::Reflect(Reflector& r) {
    r("_alpha", _alpha)("_interactable", _interactable)("_blocksRaycasts", _blocksRaycasts);
    r("_ignoreParentGroups", _ignoreParentGroups);
}

}  // namespace engine
