/*
 * Runs a video break as a chain: the first join starts Intro, which fades out and starts the
 * video; the player's end event calls OnVideoEnd, which starts Outro to fade back in. Both fades
 * send one value from 0 to 1 through Apply, so game speed and music volume move together.
 */
#include "devtools/AdsTester.h"

#include <algorithm>

#include "audio/BaseBGMPlayer.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(AdsTester);

void AdsTester::Reflect(engine::Reflector& r) {
    r("_videoPlayer", _videoPlayer)("_videoRenderedGraphic", _videoRenderedGraphic)("_curveTest", _curveTest);
}

void AdsTester::Start() {
    if (engine::VideoPlayer* player = _videoPlayer.get()) {
        const engine::Ref<AdsTester> self(this);
        player->loopPointReached().AddListener([self] {
            if (AdsTester* tester = self.get()) tester->OnVideoEnd();
        });
    }
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this, &AdsTester::OnConnectCharacter);
}

void AdsTester::OnConnectCharacter(PeltoCharacter*) {
    // Every join is counted, but only the one that finds the count at 0 starts the break.
    if (_count++ != 0) return;
    kLog.Info("AdsTester: the run's first join at frame {}; the break begins", engine::Time::frameCount());
    StartRoutine(Intro());
}

void AdsTester::Apply(float t) {
    MVGlobalUtility::SetTimeScale(t);
    if (BaseBGMPlayer* music = BaseBGMPlayer::instance()) music->SetVolume("Main", t);
}

void AdsTester::SwitchVideo(bool on) {
    if (engine::VideoPlayer* player = _videoPlayer.get()) {
        player->set_enabled(on);
        if (on) player->Play();
    }
    if (engine::Graphic* picture = _videoRenderedGraphic.get()) picture->set_enabled(on);
}

engine::Routine AdsTester::Intro() {
    float remaining = kIntroSeconds;
    while (remaining > 0.01f) {
        co_await engine::NextFrame();
        // Unscaled time is needed because the loop itself slows the game; scaled steps would
        // shrink along with it. With 0.75 s of the 1.5 s left, Apply gets 0.5.
        remaining -= engine::Time::unscaledDeltaTime();
        Apply(std::max(remaining, 0.0f) / kIntroSeconds);
    }
    // The loop can stop with up to 0.01 s left, a scale of about 0.007, so the full stop is set
    // explicitly.
    MVGlobalUtility::SetTimeScale(0);
    if (_enableAds) {
        kLog.Info("AdsTester: the video plays from frame {}", engine::Time::frameCount());
        SwitchVideo(true);
        // The game stays frozen from here until OnVideoEnd starts the way back.
        co_return;
    }
    co_await engine::WaitForSeconds(kWithoutVideoSeconds * engine::Time::timeScale());
    MVGlobalUtility::SetTimeScale(1);
    if (BaseBGMPlayer* music = BaseBGMPlayer::instance()) music->SetVolume("Main", 1);
}

void AdsTester::OnVideoEnd() {
    SwitchVideo(false);
    StartRoutine(Outro());
}

engine::Routine AdsTester::Outro() {
    float remaining = kOutroSeconds;
    while (remaining > 0) {
        co_await engine::NextFrame();
        remaining -= engine::Time::unscaledDeltaTime();
        // With 0.25 s left this gives 0.75; the clamp absorbs the last frame's overshoot and keeps
        // the scale above zero.
        Apply(std::clamp(1 - remaining / kOutroSeconds, 0.001f, 1.0f));
    }
    Apply(1);
}

engine::Routine AdsTester::CurveStepper() {
    const float last = _curveTest.keys().empty() ? 0 : _curveTest.keys().back().time;
    (void)last;  // the stepper never came further than reading it
    co_await engine::WaitForSeconds(1);
}

}  // namespace morvella
