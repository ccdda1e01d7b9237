/*
 * Steps the queued music fades once per Update and runs each fade's finish action when it ends.
 * Add only queues a unit, so the volume first changes in a later Update.
 */
#include "audio/olvend/BGMTransitionController.h"

#include "engine/audio/Audio.h"

namespace morvella::Olvend::SoundManager {

void BGMTransitionController::Add(engine::AudioSource* source, float time, float volume,
                                  std::function<void()> onFinish) {
    if (!source) return;
    _procUnits.push_back({engine::Ref<engine::AudioSource>(source), time, 0, source->volume(), volume, false,
                          std::move(onFinish)});
}

void BGMTransitionController::Update(float dt) {
    // Going backwards lets a unit be erased without shifting those still to be visited. A fade
    // added by a finish action lands at the back and waits for the next Update.
    for (size_t i = _procUnits.size(); i-- > 0;) {
        if (i >= _procUnits.size()) continue;  // an onFinish removed units
        ProcUnit& unit = _procUnits[i];
        if (unit.isFinished) {
            _procUnits.erase(_procUnits.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::AudioSource* source = unit.source.get();
        if (!source || unit.elapsed >= unit.time) {
            // A source destroyed under its fade ends the fade; the finish action still runs.
            if (source) source->set_volume(unit.targetVolume);
            unit.isFinished = true;
            // The action is moved out and the unit erased before the call, because the action may
            // add fades and so reallocate the vector, leaving `unit` dangling.
            std::function<void()> finish = std::move(unit.onFinish);
            _procUnits.erase(_procUnits.begin() + static_cast<std::ptrdiff_t>(i));
            if (finish) finish();
            continue;
        }
        // The volume is set before time is added, so the first step holds the starting volume.
        // From 0 to 1 over 2 s in steps of 0.5 s it goes 0, 0.25, 0.5, 0.75, then 1 on the fifth
        // call.
        source->set_volume(unit.currentVolume +
                           (unit.targetVolume - unit.currentVolume) * (unit.elapsed / unit.time));
        unit.elapsed += dt;
    }
}

}  // namespace morvella::Olvend::SoundManager
