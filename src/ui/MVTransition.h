#pragma once
// The full-screen fade overlay of the older title flow: fades its group out to opaque and in
// to clear over game (scaled) time. Without a group a fade ends at once.
//
//   {"type": "MVTransition", "transitionGroup": ".", "transitionImage": "."}

#include <functional>

#include "core/singletons/MonoSingleton.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace morvella {

class MVTransition : public MonoSingleton<MVTransition> {
public:
    engine::CanvasGroup* transitionGroup() const { return _transitionGroup.get(); }
    void SetColor(engine::Color color);
    /// Alpha from 0 to 1 over `delay` seconds.
    engine::Routine FadeOut(float delay);
    /// Alpha from 1 to 0 over `delay` seconds.
    engine::Routine FadeIn(float delay);
    /// Out, then `action`, then in, then `finish` (when given), then one more frame.
    engine::Routine FadeOutIn(float delayOut, float delayIn, const std::function<void()>& action,
                              const std::function<void()>& finish);

    void Reflect(engine::Reflector& r) override;

protected:
    void AwakeSingleton() override {}

private:
    engine::Ref<engine::CanvasGroup> _transitionGroup;
    engine::Ref<engine::Image> _transitionImage;
};

}  // namespace morvella
