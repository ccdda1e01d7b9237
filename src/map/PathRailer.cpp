/*
 * Drives one float through an interpolator and writes it into a material property block. Rail sets
 * the interpolator's ends, Update advances it while it has work left, and SetMaterialPropertyBlock
 * writes the value held at the time of the call.
 */
#include "map/PathRailer.h"

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PathRailer);

void PathRailer::Reflect(engine::Reflector& r) {
    r("pathRenderer", _pathRenderer)("thresholdPropertyName", _thresholdPropertyName)("currentPosition",
                                                                                      _currentPosition);
}

void PathRailer::Awake() {
    _thresholdPropID = engine::Material::PropertyToID(_thresholdPropertyName);
}

// With a renderer set, looks the id up again, so a changed property name takes effect at the next
// jump or moving frame.
void PathRailer::RefreshPropertyId() {
    if (_pathRenderer) _thresholdPropID = engine::Material::PropertyToID(_thresholdPropertyName);
}

void PathRailer::Rail(float position) {
    _currentPosition = position;
    _intrpPosition.SetFromAndTo(position, position);
    RefreshPropertyId();
}

void PathRailer::Rail(float position, float seconds) {
    // Starts from the last position reached: a move begun when another has got to 0.3 goes on from
    // 0.3.
    _intrpPosition.SetFromAndTo(_currentPosition, position);
    _intrpPosition.SetDelay(seconds);
    _intrpPosition.Interpolate();
}

void PathRailer::Update() {
    if (!_intrpPosition.NeedUpdate()) return;
    _intrpPosition.Update(engine::Time::deltaTime());
    _currentPosition = _intrpPosition.value();
    RefreshPropertyId();
}

void PathRailer::SetMaterialPropertyBlock(engine::MaterialPropertyBlock& block) {
    block.SetFloat(_thresholdPropID, _intrpPosition.value());
}

}  // namespace morvella
