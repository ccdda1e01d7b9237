/*
 * Translates pin state into animator parameters and label text. Each setter tolerates a missing
 * animator or label by doing nothing, so a template may leave either out. The parameter names are
 * reflected fields, so scene data can replace the defaults.
 */
#include "map/MapWaypointViewer.h"

#include <string>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MapWaypointViewer);

void MapWaypointViewer::Reflect(engine::Reflector& r) {
    // The base reads its own fields first; without this call they would stay unset.
    SimpleMapWaypointViewer::Reflect(r);
    r("starCountParamName", _starCountParamName)("applyStarCountParamName", _applyStarCountParamName)(
        "coinStateParamName", _coinStateParamName)("newWaypointEffectParamName", _newWaypointEffectParamName)(
        "label", _label)("starCountLabel", _starCountLabel);
}

void MapWaypointViewer::SetStarCount(int count) {
    engine::Animator* main = _animator.get();
    if (!main) return;
    main->SetInteger(_starCountParamName, count);
    // Fired after the integer is set, so the transition it starts sees the new count.
    main->SetTrigger(_applyStarCountParamName);
}

void MapWaypointViewer::SetCoinState(bool flag) {
    if (engine::Animator* main = _animator.get()) main->SetBool(_coinStateParamName, flag);
}

void MapWaypointViewer::SetCheckpointRequired(int count) {
    if (engine::Text* label = _starCountLabel.get()) label->set_text(std::to_string(count));
}

void MapWaypointViewer::SetNewWaypointMode(bool flag) {
    if (engine::Animator* main = _animator.get()) main->SetBool(_newWaypointEffectParamName, flag);
}

}  // namespace morvella
