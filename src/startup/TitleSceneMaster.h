#pragma once
// The title scene: plays the title music on its channel and waits for the start button. The
// first press fires the start animation, waits a moment of game time, fades the music out
// (without waiting) and changes to the map; later presses are ignored.
//
//   {"type": "TitleSceneMaster", "_startButton": "Canvas/Start", "_animator": "Canvas/Start"}

#include <string>

#include "core/singletons/Singleton.h"
#include "engine/animation/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace morvella {

class TitleSceneMaster : public Global::Singleton<TitleSceneMaster> {
public:
    /// Seconds of game time over which the music fades out after the start.
    static constexpr float kBGMFadeOutSeconds = 0.2f;

    void OnClickedStartButton();
    bool isAlreadyStarted() const { return _isAlreadyStarted; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine StartingRoutine();

    std::string _nextSceneName = "Map";
    engine::Ref<engine::Button> _startButton;
    engine::Ref<engine::Animator> _animator;
    std::string _startTriggerName = "Tap";
    float _startAnimationWait = 0.5f;
    std::string _audioKey = "Main";
    bool _isAlreadyStarted = false;
};

}  // namespace morvella
