#pragma once
// Development only: Space switches a slow motion on and off (time scale 0.1 and the stage's
// slow-motion events), so the attractor's and the slide controller's slow-motion paths show
// without a stage.

#include "engine/scene/Component.h"

namespace morvella {

class CharacterControlsDevDriver : public engine::Component {
public:
    bool slowmotion() const { return _slowmotion; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    float _slowTimeScale = 0.1f;
    bool _slowmotion = false;
};

}  // namespace morvella
