/*
 * Subscribes to the stage's state changes and turns each allowed entry into a routine that waits,
 * captures and files the picture under the state's index. A count of open requests rises as a
 * routine begins and falls when the capture answers or none exists, so hasScreenshotRequest()
 * covers the delay as well as the capture. PickupScreenshots3 reads whatever the slots hold, so
 * its pictures may be null.
 */
#include "stage/ending/GameAutoScreenshotPerStates.h"

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameAutoScreenshotPerStates);

void GameAutoScreenshotPerStates::Reflect(engine::Reflector& r) {
    r("_screenshotMode", _screenshotMode);
}

void GameAutoScreenshotPerStates::Start() {
    GameMain* main = GameMain::instance();
    if (!main) return;
    main->GetObservableToChangeState()
        .Subscribe([this](GameMain::StateIs state) {
            // Looked up again at each change instead of captured, since this callback runs long
            // after Start.
            GameMain* m = GameMain::instance();
            const GameMain::State* row = m ? m->GetCurrentState() : nullptr;
            if (state == GameMain::StateIs::None || !row || !row->stateObject ||
                !row->stateObject->enableScreenshot())
                return;
            const float delay = engine::Random::Range(row->stateObject->screenshotDelayMin(),
                                                      row->stateObject->screenshotDelayMax());
            StartRoutine(CaptureRoutine(state, delay));
        })
        .AddTo(this);
}

engine::Routine GameAutoScreenshotPerStates::CaptureRoutine(GameMain::StateIs state, float delaySeconds) {
    ++_screenshotRequestCount;
    float waited = 0;
    while (waited < delaySeconds) {
        co_await engine::NextFrame();
        GameMain* main = GameMain::instance();
        // Paused frames add nothing. With a delay of 1 s and frames of 0.4 s, the wait ends after
        // the third unpaused frame, at 1.2 s; a delay of 0 skips the loop.
        if (!main || !main->isPaused()) waited += engine::Time::unscaledDeltaTime();
    }
    BasePhotoCapture* capture = BasePhotoCapture::Instance();
    if (!capture) {
        --_screenshotRequestCount;
        co_return;
    }
    engine::Ref<GameAutoScreenshotPerStates> self(this);
    // The answer may come after this component is gone, so it goes through a Ref and not `this`. A
    // null picture keeps the slot's earlier one but still closes the request.
    capture->Take(_screenshotMode, [self, state](Picture picture) {
        GameAutoScreenshotPerStates* s = self.get();
        if (!s) return;
        if (picture) s->_screenshots[static_cast<std::size_t>(state)] = std::move(picture);
        --s->_screenshotRequestCount;
    });
}

void GameAutoScreenshotPerStates::OnDestroy() {
    for (Picture& p : _screenshots) p.reset();
}

std::array<GameAutoScreenshotPerStates::Picture, 3> GameAutoScreenshotPerStates::PickupScreenshots3() const {
    using S = GameMain::StateIs;
    std::array<Picture, 3> picked;
    picked[1] = engine::Random::value() <= 0.5f ? screenshot(S::AlmostGround) : screenshot(S::IntoTheMouth);
    std::vector<S> candidates{S::InAir, S::CitySky, S::NearGround};
    for (std::size_t slot : {std::size_t{0}, std::size_t{2}}) {
        const int k = engine::Random::Range(0, static_cast<int>(candidates.size()));
        picked[slot] = screenshot(candidates[static_cast<std::size_t>(k)]);
        // A drawn state leaves the list so that slot 2 cannot repeat slot 0: if k is 1 first,
        // CitySky goes and InAir and NearGround remain.
        candidates.erase(candidates.begin() + k);
    }
    return picked;
}

}  // namespace morvella
