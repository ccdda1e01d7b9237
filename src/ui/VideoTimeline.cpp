/*
 * Plays a bumper movie in two animator-driven parts. PrepareRoutine picks the settings and readies
 * the video players; PlayRoutine then uses that choice, so it must come second and plays nothing
 * without one. The clips' event strings name the players, both when preparing and when PlayVideo
 * starts them. Each part has a time limit, so an animator that never reaches its finish state
 * cannot hold the break open.
 */
#include "ui/VideoTimeline.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/helpers/Saturating.h"
#include "core/save/SaveDataStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"ui"};

// A clip of 3 s may take 5 s with the grace of 2; a missing clip, or one of negative length, gets
// the grace alone.
float PartLimitSeconds(const engine::AnimationClip* clip) {
    return (clip ? std::max(0.0f, clip->length()) : 0.0f) + VideoTimeline::PartGraceSeconds;
}

}  // namespace

MV_REGISTER_COMPONENT(VideoTimeline);
MV_REGISTER_METHOD(VideoTimeline, PlayVideo);

void VideoTimeline::Reflect(engine::Reflector& r) {
    r("_provider", _provider)("_animator", _animator)("_settingsList", _settingsList);
}

// Takes each non-empty string parameter of the clip's events as a player name. Unknown names and
// players already prepared are passed over, so they never hold up PrepareRoutine.
void VideoTimeline::PrepareClip(const engine::AnimationClip* clip) {
    if (!clip) return;
    BaseVideoPlayerProvider* provider = _provider.get();
    for (const engine::AnimationEvent& event : clip->events()) {
        if (event.stringParameter.empty()) continue;
        engine::VideoPlayer* player = provider ? provider->GetVideoPlayer(event.stringParameter) : nullptr;
        if (!player || player->isPrepared()) continue;
        // Several events, or both clips, may name the same player; it is prepared and waited for
        // once.
        if (std::any_of(_preparingVideoPlayers.begin(), _preparingVideoPlayers.end(),
                        [player](const engine::Ref<engine::VideoPlayer>& p) { return p.get() == player; }))
            continue;
        // The provider switches these objects off at its start, so the object is turned on before
        // its player prepares.
        player->sceneObject()->SetActive(true);
        player->Prepare();
        _preparingVideoPlayers.emplace_back(player);
    }
}

engine::Routine VideoTimeline::PrepareRoutine() {
    _preparingVideoPlayers.clear();
    // Drawn anew for each preparation; with nothing to draw, _settings is null and the wait below
    // has no players.
    _settings = _settingsList.GetRandom<BumperMovieSettings>();
    if (_settings) {
        PrepareClip(_settings->beforeAdsClip().get());
        PrepareClip(_settings->afterAdsClip().get());
    }
    while (true) {
        // A player destroyed meanwhile has nothing left to wait for.
        const bool ready =
            std::all_of(_preparingVideoPlayers.begin(), _preparingVideoPlayers.end(),
                        [](const engine::Ref<engine::VideoPlayer>& p) { return !p || p->isPrepared(); });
        // The list empties one frame before the routine ends, and even with nothing to prepare the
        // routine takes a frame.
        if (ready) _preparingVideoPlayers.clear();
        co_await engine::NextFrame();
        if (ready) co_return;
    }
}

engine::Routine VideoTimeline::PlayRoutine(const OnComplete& onCompleteIn) {
    // Copied because the caller's argument may be gone once the routine has waited a frame.
    const OnComplete onComplete = onCompleteIn;
    // The local pointer keeps this bumper in use to the end, even if another preparation replaces
    // _settings meanwhile.
    const std::shared_ptr<BumperMovieSettings> settings = _settings;
    if (!settings) co_return;
    std::shared_ptr<PlayerSaveData> data = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // Counted before the animator is checked, so a break that then plays nothing still counts as
    // begun. Nothing here writes the record out.
    data->adsStat().set_beganVideosCount(SaturatingAdd(data->adsStat().beganVideosCount(), 1));
    const engine::Ref<engine::Animator> animator = _animator;
    if (!animator) {
        log.Warning("Video timeline on '{}': no animator; the break plays nothing", sceneObject()->name());
        co_return;
    }
    // VideoBreak nearly stops the game's time scale before playing, which would hold up an
    // animator on scaled time.
    animator->set_updateMode(engine::AnimatorUpdateMode::UnscaledTime);
    animator->set_controller(settings->controller());
    const std::string& finish = settings->finishStateName();

    animator->SetTrigger(settings->beforeTriggerName());
    float waited = 0;
    float limit = PartLimitSeconds(settings->beforeAdsClip().get());
    // The animator is tested after every frame, since it may be destroyed while the part plays.
    while (animator && !animator->IsInState(finish)) {
        if (waited >= limit) {
            log.Warning("Video timeline: the before part did not reach '{}' within {} s; the break ends",
                        finish, limit);
            // Every way out after a part has started sets the reset trigger, unless the animator
            // is gone.
            if (animator) animator->SetTrigger(settings->resetTriggerName());
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    if (!animator) co_return;

    animator->SetTrigger(settings->resetTriggerName());
    animator->SetTrigger(settings->afterTriggerName());
    // The layer is still at the finish of the before part: first it has to leave it.
    bool left = false;
    // The after part gets a full limit of its own; time spent on the before part does not count
    // against it.
    waited = 0;
    limit = PartLimitSeconds(settings->afterAdsClip().get());
    while (animator) {
        // The part is over only after the layer has left the finish state and come back to it.
        // Testing for the finish state alone would end the loop on its first pass.
        if (!left && !animator->IsInState(finish)) left = true;
        if (left && animator->IsInState(finish)) break;
        // Also catches an animator that never leaves the finish state.
        if (waited >= limit) {
            log.Warning("Video timeline: the after part did not reach '{}' within {} s; the break ends",
                        finish, limit);
            animator->SetTrigger(settings->resetTriggerName());
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    if (!animator) co_return;
    animator->SetTrigger(settings->resetTriggerName());
    // Called only when both parts have finished; a timeout or a lost animator ends the routine
    // without it.
    if (onComplete) onComplete(this);
}

// Registered by name so that clip events can call it. An unknown name is logged and the break goes
// on without that video.
void VideoTimeline::PlayVideo(const std::string& name) {
    BaseVideoPlayerProvider* provider = _provider.get();
    engine::VideoPlayer* player = provider ? provider->GetVideoPlayer(name) : nullptr;
    if (!player) {
        log.Warning("Video timeline: no video player '{}'", name);
        return;
    }
    player->sceneObject()->SetActive(true);
    player->Play();
}

void VideoTimeline::OnEndedAds(MVShowResult result) {
    AdsStatData& stat = SaveDataStream::TryGetOrLoadPlayerSaveData()->adsStat();
    switch (result) {
        case MVShowResult::Failed:
            stat.set_failedAdsCount(SaturatingAdd(stat.failedAdsCount(), 1));
            break;
        case MVShowResult::Skipped:
            stat.set_skippedAdsCount(SaturatingAdd(stat.skippedAdsCount(), 1));
            break;
        case MVShowResult::Finished:
            stat.set_finishedAdsCount(SaturatingAdd(stat.finishedAdsCount(), 1));
            break;
    }
    _isShowingAds = false;
}

}  // namespace morvella
