#pragma once
// The "Credit" scene: the direction plays as authored; a tap after it has ended goes back to
// the title, a tap before asks first (once at a time) and Yes goes back too.
//
//   {"type": "CreditSceneManager", "_director": "Director", "_directionEndObserver": "Director/End",
//    "_clickDetector": "Canvas/Tap", "_pauseForm": "Canvas/Leave"}

#include "engine/animation/TimelinePlayer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "stage/activation/ActivationObserver.h"
#include "ui/forms/ConditionForm.h"

namespace morvella {

class CreditSceneManager : public engine::Component {
public:
    bool directionFinished() const { return _directionFinished; }
    engine::TimelinePlayer* director() const { return _director.get(); }

    void OnClick();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine AskToLeave();
    static void GoToTitle();

    engine::Ref<engine::TimelinePlayer> _director;
    engine::Ref<ActivationObserver> _directionEndObserver;
    engine::Ref<engine::Button> _clickDetector;
    engine::Ref<ConditionForm> _pauseForm;
    bool _directionFinished = false;
    int _endListener = 0;
};

}  // namespace morvella
