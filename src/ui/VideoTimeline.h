#pragma once
// The video break of the game's own bumper movies: each preparation picks one of the bumper
// settings and prepares the players its clips name; the break gives the animator the bumper's
// controller and runs its "before" part and its "after" part to their finish state, while the
// clips' events start the videos. Everything runs on real time, so it plays on while the game
// stands at a near-zero time scale.
//
//   {"type": "VideoTimeline", "_provider": "Players", "_animator": ".",
//    "_settingsList": {"items": [{"value": "settings/ads/Bumper1"}]}}

#include <memory>
#include <vector>

#include "core/containers/ReorderableObjectList.h"
#include "engine/animation/Animator.h"
#include "engine/video/VideoPlayer.h"
#include "ui/BaseVideoPlayerProvider.h"
#include "ui/BaseVideoTimeline.h"
#include "ui/BumperMovieSettings.h"

namespace morvella {

class VideoTimeline : public BaseVideoTimeline {
public:
    /// How a shown break ended; nothing reports one.
    enum class MVShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

    /// Seconds of real time a part may run past its clip's length before the break goes on.
    static constexpr float PartGraceSeconds = 2;

    engine::Routine PrepareRoutine() override;
    engine::Routine PlayRoutine(const OnComplete& onComplete) override;
    /// Switches the named player's object on and plays it.
    void PlayVideo(const std::string& name) override;
    /// Does nothing.
    void EndVideo() {}
    /// Counts `result` into the save record's break statistics and clears isShowingAds;
    /// nothing calls it.
    void OnEndedAds(MVShowResult result);

    BaseVideoPlayerProvider* provider() const { return _provider.get(); }
    engine::Animator* animator() const { return _animator.get(); }
    const ReorderableObjectList& settingsList() const { return _settingsList; }
    /// The bumper the last preparation chose; null with an empty list.
    const std::shared_ptr<BumperMovieSettings>& settings() const { return _settings; }
    bool isShowingAds() const { return _isShowingAds; }
    /// The players the running preparation still waits for.
    const std::vector<engine::Ref<engine::VideoPlayer>>& preparingVideoPlayers() const {
        return _preparingVideoPlayers;
    }

    void Reflect(engine::Reflector& r) override;

private:
    void PrepareClip(const engine::AnimationClip* clip);

    engine::Ref<BaseVideoPlayerProvider> _provider;
    engine::Ref<engine::Animator> _animator;
    ReorderableObjectList _settingsList;
    std::shared_ptr<BumperMovieSettings> _settings;
    bool _isShowingAds = false;
    std::vector<engine::Ref<engine::VideoPlayer>> _preparingVideoPlayers;
};

}  // namespace morvella
