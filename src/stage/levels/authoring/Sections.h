#pragma once
// Sections of a level under authoring: the scene object a section's groups are placed under,
// and the older activated section with its area. The editor draws the area in `areaColor`;
// the game never does.
//
//   {"type": "DefaultSection"}
//   {"type": "TempActivatedSection1", "area": [0, -40, 20, 40]}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "stage/activation/BaseActivatedObject.h"

namespace morvella {

class BaseSection : public engine::Component {};

class DefaultSection : public BaseSection {};

class BaseActivatedSection : public BaseActivatedObject {};

class TempActivatedSection1 : public BaseActivatedSection {
public:
    void Generate() {}
    void Reflect(engine::Reflector& r) override;

    engine::Color areaColor{1, 1, 1, 1};
    engine::Rect area;
};

/// Names the level core a placed object belongs to; nothing reads it.
class BelongedObject : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;
    engine::Ref<class BaseLevelCore> levelCore;
};

}  // namespace morvella
