#pragma once
// Development only: what a TestPlayableAsset clip does. Before each frame of the clip it puts
// its object at (0, sin(10 × clip time / clip length), 0); its other calls do nothing.

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

namespace morvella {

class TestPlayableBehaviour {
public:
    explicit TestPlayableBehaviour(engine::SceneObject* timelineObj) : _timelineObj(timelineObj) {}

    void OnGraphStart() {}
    void OnGraphStop() {}
    void OnBehaviourPlay() {}
    void OnBehaviourPause() {}
    void PrepareFrame(float clipTime, float clipDuration);

    engine::SceneObject* timelineObj() const { return _timelineObj.get(); }

private:
    engine::Ref<engine::SceneObject> _timelineObj;
};

}  // namespace morvella
