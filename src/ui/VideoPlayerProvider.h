#pragma once
// The video players of the bumpers by name: each entry is a scene object carrying a video
// player. Every such object is switched off when the provider starts; the timeline switches
// one on to prepare or play it.
//
//   {"type": "VideoPlayerProvider", "_videoPlayerDictionary": {"items": [{"key": "Intro", "object": "Intro"}]}}

#include "core/containers/ReorderableObjectDictionary.h"
#include "ui/BaseVideoPlayerProvider.h"

namespace morvella {

class VideoPlayerProvider : public BaseVideoPlayerProvider {
public:
    /// The player on the first object stored under `name`; null when there is none.
    engine::VideoPlayer* GetVideoPlayer(std::string_view name) override;
    const ReorderableObjectDictionary& videoPlayerDictionary() const { return _videoPlayerDictionary; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    ReorderableObjectDictionary _videoPlayerDictionary;
};

}  // namespace morvella
