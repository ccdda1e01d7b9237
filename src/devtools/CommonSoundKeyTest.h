#pragma once
// Development only: holds one sound key, so the key picker can be tried; it does nothing.

#include "core/sound/CommonSoundKey.h"
#include "engine/scene/Component.h"

namespace morvella {

class CommonSoundKeyTest : public engine::Component {
public:
    const CommonSoundKey& soundKey() const { return _soundKey; }
    void Reflect(engine::Reflector& r) override { r("_soundKey", _soundKey); }

private:
    CommonSoundKey _soundKey;
};

}  // namespace morvella
