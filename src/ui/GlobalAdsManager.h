#pragma once
// Holds the video timeline every video break plays, for the whole process, and the one break
// of a run: a stage trigger claims it before its break starts, and while that claim's owner
// lives (the stage that started it) no other break may start, so two never overlap.
//
//   {"type": "GlobalAdsManager", "_videoTimeline": "Ads/Timeline", "_developmentBreaks": false}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/BaseVideoTimeline.h"

namespace morvella {

class GlobalAdsManager : public Global::Singleton<GlobalAdsManager> {
public:
    BaseVideoTimeline* videoTimeline() const { return _videoTimeline.get(); }
    /// Development only: breaks on whatever the save record says, and the stage's break due in
    /// every run. Off in the committed scene.
    bool developmentBreaks() const { return _developmentBreaks; }

    /// The save record enables breaks (or the development switch does).
    static bool AreBreaksEnabled();
    /// Whether a break has been claimed by a stage object that still lives.
    static bool IsBreakClaimed();
    /// Claims the run's break for `owner`; false when one is claimed already. Without a
    /// manager there is no timeline to play, and the claim is granted.
    static bool TryClaimBreak(engine::Component* owner);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseVideoTimeline> _videoTimeline;
    bool _developmentBreaks = false;
    engine::Ref<engine::Component> _claim;
};

}  // namespace morvella
