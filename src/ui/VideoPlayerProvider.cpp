/*
 * Hands out video players by name from a dictionary of scene objects. Start switches those objects
 * off, so whoever asks for a player has to activate its object before using it, as VideoTimeline
 * does.
 */
#include "ui/VideoPlayerProvider.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace morvella {

MV_REGISTER_COMPONENT(BaseVideoPlayerProvider);
MV_REGISTER_COMPONENT(VideoPlayerProvider);

void VideoPlayerProvider::Reflect(engine::Reflector& r) {
    r("_videoPlayerDictionary", _videoPlayerDictionary);
}

engine::VideoPlayer* VideoPlayerProvider::GetVideoPlayer(std::string_view name) {
    return _videoPlayerDictionary.Get<engine::VideoPlayer>(name);
}

void VideoPlayerProvider::Start() {
    // Entries whose object is missing are skipped.
    for (const ReorderableObjectDictionary::Item& item : _videoPlayerDictionary.items)
        if (engine::SceneObject* object = item.object.get()) object->SetActive(false);
}

}  // namespace morvella
