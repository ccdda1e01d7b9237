#pragma once
// The frame loop and the owner of everything in the loaded scenes. One Engine exists at a
// time (the program's, or a test's); the static services (Time, SceneManager, Application)
// speak to the current one.
//
// An engine seeds the global random generator when it starts, and when it ends puts every
// process-wide store back as at process start (ProcessState), so engines in one process do
// not see each other's state.
//
// A frame, in order:
//   modules' BeginFrame (input, web requests), pending scene operations;
//   zero or more fixed steps from an accumulator of scaled time, each: Start for new
//     components, FixedUpdate, the modules' FixedStep (physics) and AfterFixedStep
//     (contact calls), then routines waiting for the fixed step;
//   Start for new components, Update, the per-frame stream, routines, LateUpdate;
//   the modules' Render, routines waiting for the end of the frame, the modules' EndFrame;
//   delayed and deferred destruction, scene loads asked for during the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Random.h"

namespace engine {

class ObjectStore;
class SceneStore;
class RoutineScheduler;
class FrameClock;

struct EngineOptions {
    /// Folder holding scenes/, templates/ and the other assets.
    std::string assetFolder = "assets";
    float fixedDeltaTime = 1.0f / 60.0f;
    int targetFrameRate = 60;
    /// The global random generator is seeded with this when the engine starts.
    std::uint32_t randomSeed = Random::kDefaultSeed;
};

class Engine {
public:
    /// A frame runs at most this many fixed steps; the time beyond them is dropped.
    static constexpr int kMaxStepsPerFrame = 64;

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine; misuse (none running) aborts with a message.
    static Engine& Current();
    static bool Exists();

    /// Runs one frame that took `realSeconds` of real time.
    void Frame(double realSeconds);
    /// Runs `count` frames of `realSeconds` each.
    void RunFrames(int count, double realSeconds = 1.0 / 60.0);
    bool inFrame() const { return _inFrame; }

    /// Modules are called in the order they were added. The engine does not own these...
    void AddModule(EngineModule* module);
    void RemoveModule(EngineModule* module);
    /// ...but owns these, and frees them (last added first) after the scenes are gone.
    EngineModule* AddOwnedModule(std::unique_ptr<EngineModule> module);
    /// The module of type T, made (default-constructed, owned) on first use. Modules such as
    /// physics and audio come into being this way when the first component needs them.
    template <class T>
    T* GetOrCreateModule() {
        if (T* found = FindModule<T>()) return found;
        return static_cast<T*>(AddOwnedModule(std::make_unique<T>()));
    }
    /// The first module of type T, or nullptr.
    template <class T>
    T* FindModule() const {
        for (EngineModule* m : _modules)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    /// Calls OnApplicationQuit on every component (once), then the modules' Shutdown.
    void Quit();
    /// Quit asked for by Application::Quit (or the window's close) or by a termination signal.
    bool quitRequested() const;
    void RequestQuit() { _quitRequested = true; }

    const EngineOptions& options() const { return _options; }
    ObjectStore& objects() { return *_objects; }
    SceneStore& scenes() { return *_scenes; }
    RoutineScheduler& routines() { return *_routines; }
    FrameClock& clock() { return *_clock; }

private:
    void FixedStep();

    EngineOptions _options;
    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<ObjectStore> _objects;
    std::unique_ptr<SceneStore> _scenes;
    std::unique_ptr<RoutineScheduler> _routines;
    std::vector<EngineModule*> _modules;
    std::vector<std::unique_ptr<EngineModule>> _ownedModules;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _quitDone = false;
};

}  // namespace engine
