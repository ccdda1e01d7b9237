#pragma once
// The full-screen fade of a scene change, on the overlay drawn over everything: fades its
// canvas group's alpha out (clear to opaque) and in (opaque to clear) on unscaled time, so a
// fade keeps its pace whatever the game's time scale, and tells when each fade has ended.

#include <functional>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/streams/Event.h"
#include "engine/ui/CanvasGroup.h"

namespace morvella {

class TransitionController : public engine::Component {
public:
    using MidProcess = std::function<engine::Routine()>;

    /// The overlay's group; its alpha is the fade (0 clear, 1 opaque).
    engine::CanvasGroup* transitionGroup() const { return _transitionGroup.get(); }
    void set_transitionGroup(engine::CanvasGroup* group) { _transitionGroup = group; }

    engine::EngineEvent<>& EventFinishFadeOut() { return _eventFinishFadeOut; }
    engine::EngineEvent<>& EventFinishFadeIn() { return _eventFinishFadeIn; }

    /// Alpha 0 to 1 over `time` real seconds, then exactly 1 and EventFinishFadeOut; a time of
    /// 0 finishes at once. Without a group it ends at once, without the event.
    engine::Routine FadeOutCoroutine(float time);
    /// Alpha 1 to 0 likewise, then exactly 0 and EventFinishFadeIn.
    engine::Routine FadeInCoroutine(float time);
    /// Fades out, runs `midProcess`'s routine, holds (unless `enableAutoFadeIn`) until
    /// AllowToFadeIn, fades in and calls `finishProcess`.
    engine::Routine FadeOutInCoroutine(float fadeOutTime, float fadeInTime, const MidProcess& midProcess,
                                       const std::function<void()>& finishProcess, bool enableAutoFadeIn);
    engine::RoutineHandle FadeOutIn(float fadeOutTime, float fadeInTime, MidProcess midProcess,
                                    std::function<void()> finishProcess, bool enableAutoFadeIn);
    /// Lets a held combined fade go on to fade in.
    void AllowToFadeIn() { _waitBeforeFadeIn = false; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::CanvasGroup> _transitionGroup;
    engine::EngineEvent<> _eventFinishFadeOut;
    engine::EngineEvent<> _eventFinishFadeIn;
    bool _waitBeforeFadeIn = false;
};

}  // namespace morvella
