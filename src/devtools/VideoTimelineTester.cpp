/*
 * Prepares and then plays the video timeline held by the global ads manager when a button is
 * clicked. _running is true from the start of preparation until playing ends.
 */
#include "devtools/VideoTimelineTester.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/GlobalAdsManager.h"

namespace morvella {

MV_REGISTER_COMPONENT(VideoTimelineTester);

void VideoTimelineTester::Reflect(engine::Reflector& r) {
    r("_playButton", _playButton);
}

void VideoTimelineTester::Start() {
    // The listener tests this Ref on each click, so it may outlive the component.
    const engine::Ref<VideoTimelineTester> self(this);
    if (engine::Button* play = _playButton.get())
        play->onClick().AddListener([self] {
            if (VideoTimelineTester* tester = self.get()) tester->OnPlay();
        });
}

void VideoTimelineTester::OnPlay() {
    StartRoutine(PlayTimeline());
}

engine::Routine VideoTimelineTester::PlayTimeline() {
    GlobalAdsManager* ads = GlobalAdsManager::instance();
    BaseVideoTimeline* timeline = ads ? ads->videoTimeline() : nullptr;
    // Leaves before _running is raised, so the flag needs no reset here.
    if (!timeline) co_return;
    _running = true;
    // The routine is started on the timeline, not on this component, which only waits for it.
    engine::RoutineHandle preparing = timeline->StartRoutine(timeline->PrepareRoutine());
    co_await preparing;
    // The manager and its timeline are fetched again because either may have changed or gone
    // during the wait. If so, playing is skipped but the flag is still lowered.
    GlobalAdsManager* after = GlobalAdsManager::instance();
    if (BaseVideoTimeline* again = after ? after->videoTimeline() : nullptr) {
        engine::RoutineHandle playing = again->StartRoutine(again->PlayRoutine({}));
        co_await playing;
    }
    _running = false;
}

}  // namespace morvella
