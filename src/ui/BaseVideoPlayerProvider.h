#pragma once
// Finds the video players a bumper's clips name. The base knows none.

#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class VideoPlayer;
}

namespace morvella {

class BaseVideoPlayerProvider : public engine::Component {
public:
    /// The player under `name`; null in the base.
    virtual engine::VideoPlayer* GetVideoPlayer(std::string_view name) { return nullptr; }
};

}  // namespace morvella
