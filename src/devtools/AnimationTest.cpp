/*
 * Applies its time scale to the whole engine at each enable; disabling the object does not restore
 * the earlier value.
 */
#include "devtools/AnimationTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(AnimationTest);
MV_REGISTER_METHOD(AnimationTest, OnAnimationEvent);

void AnimationTest::OnEnable() {
    engine::Time::set_timeScale(_timeScale);
}

void AnimationTest::OnAnimationEvent() {
    kLog.Info("yey!");
}

}  // namespace morvella
