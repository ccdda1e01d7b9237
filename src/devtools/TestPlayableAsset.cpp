/*
 * Forwards a timeline clip's calls to a behaviour object that it owns. OnGraphStart must come
 * first, since the other calls are ignored while no behaviour exists.
 */
#include "devtools/TestPlayableAsset.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(TestPlayableAsset);

void TestPlayableAsset::Reflect(engine::Reflector& r) {
    r("timelineObj", _timelineObj);
}

void TestPlayableAsset::OnGraphStart() {
    // Each start replaces the previous behaviour and reads _timelineObj again, so a new target set
    // in between takes effect only here. Stopping keeps the behaviour.
    _behaviour = std::make_unique<TestPlayableBehaviour>(_timelineObj.get());
    _behaviour->OnGraphStart();
}

void TestPlayableAsset::OnGraphStop() {
    if (_behaviour) _behaviour->OnGraphStop();
}

void TestPlayableAsset::OnBehaviourPlay() {
    if (_behaviour) _behaviour->OnBehaviourPlay();
}

void TestPlayableAsset::OnBehaviourPause() {
    if (_behaviour) _behaviour->OnBehaviourPause();
}

void TestPlayableAsset::PrepareFrame(float clipTime, float clipDuration) {
    if (_behaviour) _behaviour->PrepareFrame(clipTime, clipDuration);
}

}  // namespace morvella
