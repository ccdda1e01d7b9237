#pragma once
// Volume fades of music sources. Each unit moves its source's volume in a straight line from
// where it started to a target over a time, lands on the target, calls its finish action and
// is dropped. Units are advanced from the last to the first.

#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {
class AudioSource;
}

namespace morvella::Olvend::SoundManager {

class BGMTransitionController {
public:
    enum class State { Idle = 0, FadeIn = 1, FadeOut = 2 };

    struct ProcUnit {
        engine::Ref<engine::AudioSource> source;
        float time = 0;
        float elapsed = 0;
        float currentVolume = 0;
        float targetVolume = 0;
        bool isFinished = false;
        std::function<void()> onFinish;
    };

    BGMTransitionController() { _procUnits.reserve(4); }

    /// Starts from the source's present volume.
    void Add(engine::AudioSource* source, float time, float volume, std::function<void()> onFinish);
    void Update(float dt);
    const std::vector<ProcUnit>& procUnits() const { return _procUnits; }

private:
    std::vector<ProcUnit> _procUnits;
};

}  // namespace morvella::Olvend::SoundManager
