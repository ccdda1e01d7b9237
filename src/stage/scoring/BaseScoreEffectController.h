#pragma once
// An older hook for showing a score's effects; nothing derives from it or calls it.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class BaseScoreEffectController : public engine::Component {
public:
    virtual void EmitCommon(const ScoreData& data, engine::Vector3 position) {}
};

}  // namespace morvella
