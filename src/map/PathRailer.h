#pragma once
// One threshold of the drawn route (a material float, "_Threshold" by default): jumped to at
// once, or eased (in-out, game time) from where it last was. A jump during a move holds the
// jumped value without restarting the move.
//
//   {"type": "PathRailer", "pathRenderer": "Route", "thresholdPropertyName": "_ThresholdBack"}

#include <string>

#include "core/interp/IntrpFloat.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "map/BasePathRailer.h"

namespace morvella {

class PathRailer : public BasePathRailer {
public:
    void Rail(float position) override;
    /// A time below 0 counts as 0, which arrives at the next frame.
    void Rail(float position, float seconds) override;
    void SetMaterialPropertyBlock(engine::MaterialPropertyBlock& block) override;

    float currentPosition() const { return _currentPosition; }
    /// What is drawn.
    float value() const { return _intrpPosition.value(); }
    bool isMoving() { return _intrpPosition.NeedUpdate(); }
    const std::string& thresholdPropertyName() const { return _thresholdPropertyName; }
    void set_thresholdPropertyName(std::string name) { _thresholdPropertyName = std::move(name); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshPropertyId();

    engine::Ref<engine::Renderer> _pathRenderer;
    std::string _thresholdPropertyName = "_Threshold";
    int _thresholdPropID = -1;
    float _currentPosition = 0;
    IntrpFloat _intrpPosition{0, 0, IntrpType::EaseInOut};
};

}  // namespace morvella
