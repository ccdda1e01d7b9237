/*
 * Owns the clock, objects, scenes and routines, and runs them with the modules in a fixed order
 * each frame. Frame advances the clocks, pays off scaled time in calls to FixedStep, then runs the
 * per-frame phases. The constructor registers the engine as the current one, and the destructor
 * keeps it registered until objects and owned modules are gone, so their teardown can still reach
 * it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneStore.h"
#include "engine/streams/UpdateStream.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

// _options is declared first and so is initialized first; the scene path must read it, because the
// parameter has already been moved from.
Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _clock(std::make_unique<FrameClock>()),
      _objects(std::make_unique<ObjectStore>()),
      _scenes(
          std::make_unique<SceneStore>((std::filesystem::path(_options.assetFolder) / "scenes").string())),
      _routines(std::make_unique<RoutineScheduler>()) {
    if (g_current) {
        std::fprintf(stderr, "engine: a second Engine was created while one is running\n");
        std::abort();
    }
    g_current = this;
    _clock->fixedDeltaTime = _options.fixedDeltaTime;
    Assets::SetRoot(_options.assetFolder);
    Random::InitState(_options.randomSeed);
}

Engine::~Engine() {
    // Does nothing if Quit has already run; otherwise components and modules get their shutdown
    // calls while everything still exists.
    Quit();
    // Objects go first: their OnDestroy calls may still reach the scheduler and the scenes.
    _objects->DestroyAll();
    _routines.reset();
    _objects.reset();
    _scenes.reset();
    while (!_ownedModules.empty()) {
        // Taken off the call list before it is freed, so the list never holds a dangling pointer.
        RemoveModule(_ownedModules.back().get());
        _ownedModules.pop_back();
    }
    Assets::ClearCache();
    UpdateStream::Reset();
    g_current = nullptr;
    ProcessState::ResetAll();
}

bool Engine::quitRequested() const {
    return _quitRequested || Application::terminationRequested();
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no Engine is running\n");
        std::abort();
    }
    return *g_current;
}

bool Engine::Exists() {
    return g_current != nullptr;
}

void Engine::AddModule(EngineModule* module) {
    // Adding a module twice keeps its first place, so it is called once per phase.
    if (std::find(_modules.begin(), _modules.end(), module) == _modules.end()) _modules.push_back(module);
}

void Engine::RemoveModule(EngineModule* module) {
    std::erase(_modules, module);
}

EngineModule* Engine::AddOwnedModule(std::unique_ptr<EngineModule> module) {
    EngineModule* raw = module.get();
    _ownedModules.push_back(std::move(module));
    AddModule(raw);
    return raw;
}

void Engine::FixedStep() {
    FrameClock& c = *_clock;
    c.inFixedStep = true;
    // The clock moves before the callbacks, so they see the time at the end of the step.
    c.fixedTime += c.fixedDeltaTime;
    ++c.fixedStepCount;
    _objects->RunStarts();
    _objects->RunFixedUpdate();
    // A callback may create a module through GetOrCreateModule, which would invalidate iterators
    // into _modules. The copy keeps the loops valid, and the new module joins from the next copy
    // on.
    auto modules = _modules;
    for (EngineModule* m : modules) m->FixedStep(c.fixedDeltaTime);
    // A separate loop, so every module has finished stepping before the first AfterFixedStep call.
    for (EngineModule* m : modules) m->AfterFixedStep();
    _routines->RunFixedStepPhase();
    c.inFixedStep = false;
}

void Engine::Frame(double realSeconds) {
    FrameClock& c = *_clock;
    _inFrame = true;
    ++c.frameCount;
    // Negative times count as zero, so the clocks never run backwards.
    realSeconds = std::max(0.0, realSeconds);
    c.realtime += realSeconds;
    c.unscaledDeltaTime = static_cast<float>(realSeconds);
    c.unscaledTime += realSeconds;
    c.unscaledNanoseconds += std::llround(realSeconds * 1e9);
    // The cap applies to real time before scaling: 0.5 s with a 0.1 s cap and a scale of 2 gives
    // 0.2 s. The unscaled clocks above keep the full 0.5 s.
    double scaled = std::min<double>(realSeconds, c.maximumDeltaTime) * c.timeScale;
    c.deltaTime = static_cast<float>(scaled);
    c.time += scaled;

    auto modules = _modules;
    for (EngineModule* m : modules) m->BeginFrame();
    _scenes->Process();

    // Fixed steps catch the physics clock up with scaled time. Frame times rarely match the
    // float step to the last bit (1/60 s against a float 1/60), so a time within a tiny
    // tolerance of a whole step counts as that step, and what is left within it of zero is
    // dropped: otherwise the shortfall adds up until a frame slips a step.
    const double step = c.fixedDeltaTime;
    const double tolerance = step * 1e-5;
    c.accumulator += scaled;
    int steps = 0;
    // With 0.05 s and a float step of 1/60, two steps leave slightly less than a step; the
    // tolerance admits the third, and the tiny negative rest is zeroed below.
    while (c.accumulator >= step - tolerance && steps < kMaxStepsPerFrame) {
        c.accumulator -= step;
        ++steps;
        FixedStep();
    }
    // Hitting the step limit drops the backlog, so later frames need not catch up. The steps > 0
    // test keeps very short frames adding up; otherwise a rest below the tolerance would be wiped
    // every time.
    if (steps == kMaxStepsPerFrame || (steps > 0 && c.accumulator < tolerance)) c.accumulator = 0;

    // Needed again here because a frame may run no fixed step, and the last step may have created
    // components.
    _objects->RunStarts();
    _objects->RunUpdate();
    UpdateStream::Publish();
    _routines->RunFramePhase();
    _objects->RunLateUpdate();
    // This walks the live list, so a module made during Update already renders in this frame.
    // Render and EndFrame must not add or remove modules.
    for (EngineModule* m : _modules) m->Render();
    _routines->RunEndOfFramePhase();
    for (EngineModule* m : _modules) m->EndFrame();
    _objects->RunEndOfFrame();
    _scenes->RunDeferredLoads();
    _inFrame = false;
}

void Engine::RunFrames(int count, double realSeconds) {
    // The flag is tested between frames, so a frame that asks to quit still runs to its end.
    for (int i = 0; i < count && !_quitRequested; ++i) Frame(realSeconds);
}

void Engine::Quit() {
    if (_quitDone) return;
    // Set before the callbacks, so a call to Quit from inside one returns at once.
    _quitDone = true;
    _objects->RunApplicationQuit();
    auto modules = _modules;
    for (EngineModule* m : modules) m->Shutdown();
}

}  // namespace engine
