#pragma once
// Hosts routines started from static code. Nothing in the game calls it.

#include <functional>

#include "core/singletons/MonoSingleton.h"
#include "engine/routines/Routine.h"

namespace morvella {

class CoroutineHolder : public MonoSingleton<CoroutineHolder> {
public:
    static engine::RoutineHandle StartStaticCoroutine(engine::Routine routine);
    static void StopStaticCoroutine(const engine::RoutineHandle& handle);
    /// Waits `time` times the time scale at its start, then calls `onFinish`.
    static engine::Routine Timer(float time, const std::function<void()>& onFinish);
    /// For ever: waits `step` times the time scale of the moment, then calls `stepAction`.
    static engine::Routine Step(float step, const std::function<void()>& stepAction);

protected:
    void AwakeSingleton() override {}
    void OnDisable() override { StopAllRoutines(); }
};

}  // namespace morvella
