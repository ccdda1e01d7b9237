#pragma once
// The ears of the game: 3D sources are heard relative to this object's position and
// rotation, read at the end of each frame. One is expected; with several enabled, the last
// enabled one hears (and a warning is logged once). With none, the listener sits at the origin.

#include "engine/scene/Component.h"

namespace engine {

class AudioModule;

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;
    AudioModule* _module = nullptr;
};

}  // namespace engine
