#pragma once
// Hands the music player a source that is free to take a channel. The base has none.

#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace morvella {

class BaseAudioSourceProvider : public engine::Component {
public:
    virtual engine::AudioSource* GetFree() { return nullptr; }
};

}  // namespace morvella
