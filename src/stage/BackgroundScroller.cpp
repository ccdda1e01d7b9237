/*
 * Moves texture offsets in two passes per frame, first by the target's travel since the last
 * frame, then by a constant drift. Entries sharing a material and property add up.
 */
#include "stage/BackgroundScroller.h"

#include "engine/render/Material.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void BackgroundScroller::ScrollSettings::Reflect(engine::Reflector& r) {
    r("mat", mat)("propName", propName)("scrollScale", scrollScale)("autoScroll", autoScroll);
}

// Taking the position here makes the first delta cover only travel since Start, not the distance
// from a stored position.
void BackgroundScroller::Start() {
    if (engine::Transform* t = _target.get()) prevTargetPosition = t->position();
}

void BackgroundScroller::Update() {
    if (engine::Transform* t = _target.get()) {
        const engine::Vector3 p = t->position();
        const engine::Vector2 delta{p.x - prevTargetPosition.x, p.y - prevTargetPosition.y};
        // With scrollScale 0.5, a target that moved 2 units in x adds 1 to the x offset.
        for (ScrollSettings& s : scrollSettingsList_)
            if (engine::Material* m = s.mat.get())
                m->SetTextureOffset(s.propName, m->GetTextureOffset(s.propName) + delta * s.scrollScale);
        prevTargetPosition = p;
    }
    for (ScrollSettings& s : scrollSettingsList_)
        if (engine::Material* m = s.mat.get())
            m->SetTextureOffset(s.propName, m->GetTextureOffset(s.propName) + s.autoScroll);
}

void BackgroundScroller::Reflect(engine::Reflector& r) {
    r("target", _target)("scrollSettingsList", scrollSettingsList_)("prevTargetPosition", prevTargetPosition);
}

MV_REGISTER_COMPONENT(BackgroundScroller);

}  // namespace morvella
