#pragma once
// Development only: a clip of a timeline player's playable track. When the player starts it
// makes a TestPlayableBehaviour with `timelineObj` resolved from the scene, and hands the
// clip's calls on to it.
//
//   {"type": "TestPlayableAsset", "timelineObj": "Bob"}
//   on the player: "_playableClips": [{"start": 0, "duration": 2, "target": "Track"}]

#include <memory>

#include "devtools/TestPlayableBehaviour.h"
#include "engine/animation/TimelinePlayable.h"
#include "engine/scene/Component.h"

namespace morvella {

class TestPlayableAsset : public engine::Component, public engine::TimelinePlayable {
public:
    /// The behaviour made at the last start, or null before one.
    TestPlayableBehaviour* behaviour() const { return _behaviour.get(); }

    void set_timelineObj(engine::SceneObject* object) { _timelineObj = object; }

    void OnGraphStart() override;
    void OnGraphStop() override;
    void OnBehaviourPlay() override;
    void OnBehaviourPause() override;
    void PrepareFrame(float clipTime, float clipDuration) override;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::SceneObject> _timelineObj;
    std::unique_ptr<TestPlayableBehaviour> _behaviour;
};

}  // namespace morvella
