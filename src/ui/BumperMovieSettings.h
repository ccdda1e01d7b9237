#pragma once
// One bumper of a video break: the animator controller that plays it in two parts, the
// triggers and the state that ends each part, and the clips of the two parts. Each event of
// those clips with a string names a video player to prepare; when it fires, the timeline plays
// that player.
//
//   {"type": "BumperMovieSettings", "_controller": "animation/bumpers/Bumper1",
//    "_beforeAdsClip": "animation/bumpers/Bumper1Before", "_afterAdsClip": "animation/bumpers/Bumper1After"}

#include <memory>
#include <string>

#include "core/settings/MVSettingsAsset.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace morvella {

class BumperMovieSettings : public MVSettingsAsset {
public:
    const std::shared_ptr<engine::AnimatorController>& controller() const { return _controller; }
    const std::string& finishStateName() const { return _finishStateName; }
    const std::string& beforeTriggerName() const { return _beforeTriggerName; }
    const std::string& afterTriggerName() const { return _afterTriggerName; }
    const std::string& resetTriggerName() const { return _resetTriggerName; }
    const std::shared_ptr<engine::AnimationClip>& beforeAdsClip() const { return _beforeAdsClip; }
    const std::shared_ptr<engine::AnimationClip>& afterAdsClip() const { return _afterAdsClip; }

    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<engine::AnimatorController> _controller;
    std::string _finishStateName = "Finish";
    std::string _beforeTriggerName = "PlayBefore";
    std::string _afterTriggerName = "PlayAfter";
    std::string _resetTriggerName = "Reset";
    std::shared_ptr<engine::AnimationClip> _beforeAdsClip;
    std::shared_ptr<engine::AnimationClip> _afterAdsClip;
};

}  // namespace morvella
