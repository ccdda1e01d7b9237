#pragma once
// Development only, in a stage: a harness for a video break in the middle of play. At the
// run's first join it slows the game and the "Main" music to a stop over 1.5 s of real time,
// then plays its video (or, with breaks off, waits 10 s of real time and comes back at once).
// When the video ends its player and picture go off and the game and music come back over
// 1 s of real time, so the harness never leaves the stage frozen and silent.
//
//   {"type": "AdsTester", "_videoPlayer": "Video", "_videoRenderedGraphic": "Canvas/Picture"}

#include "engine/animation/AnimationCurve.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoPlayer.h"

namespace morvella {

class PeltoCharacter;

class AdsTester : public engine::Component {
public:
    static constexpr float kIntroSeconds = 1.5f;
    static constexpr float kOutroSeconds = 1.0f;
    static constexpr float kWithoutVideoSeconds = 10.0f;

    /// Class-wide: whether the intro ends in the video.
    static bool enableAds() { return _enableAds; }
    static void set_enableAds(bool enable) { _enableAds = enable; }

    int count() const { return _count; }
    void set_video(engine::VideoPlayer* player, engine::Graphic* picture) {
        _videoPlayer = player;
        _videoRenderedGraphic = picture;
    }
    void OnConnectCharacter(PeltoCharacter* character);
    void OnVideoEnd();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Intro();
    engine::Routine Outro();
    // Reads the curve's last key time and waits a second; nothing starts it.
    engine::Routine CurveStepper();
    void SwitchVideo(bool on);
    static void Apply(float t);

    static inline bool _enableAds = true;
    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::Graphic> _videoRenderedGraphic;
    int _count = 0;
    engine::AnimationCurve _curveTest;
};

}  // namespace morvella
