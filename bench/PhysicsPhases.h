#pragma once
// The physics profile as benchmark counters: each phase's microseconds per iteration, summed
// over the timed loop (PhysicsWorld::set_profiling), "physics" for all of them and "steps", the
// physics steps an iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace morvella::bench {

/// Switches profiling on and starts the sums afresh: call right before the timed loop.
inline void StartPhysicsPhases(engine::PhysicsWorld& physics) {
    physics.set_profiling(true);
    physics.ResetProfile();
}

inline void ReportPhysicsPhases(benchmark::State& state, engine::PhysicsWorld& physics) {
    const engine::PhysicsProfile& sums = physics.profileSums();
    const double iterations = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const std::pair<const char*, double> phases[] = {
        {"sync", sums.sync},         {"frame", sums.frame},       {"step", sums.step},
        {"collide", sums.collide},   {"solve", sums.solve},       {"broadphase", sums.broadphase},
        {"solveTOI", sums.solveTOI}, {"breaks", sums.breaks},     {"writeBack", sums.writeBack},
        {"triggers", sums.triggers}, {"dispatch", sums.dispatch}, {"physics", sums.total()},
    };
    for (const auto& [name, milliseconds] : phases) state.counters[name] = milliseconds * 1000.0 / iterations;
    state.counters["steps"] = static_cast<double>(sums.steps) / iterations;
    physics.set_profiling(false);
}

}  // namespace morvella::bench
