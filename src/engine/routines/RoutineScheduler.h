#pragma once
// Engine-private: keeps the started routines in start order and resumes them at the points
// of the frame loop their waits name.

#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(std::uint64_t id);
    void StopAll(const Component* owner);
    bool IsRunning(std::uint64_t id) const;
    int count() const;

    /// The routine phase of a frame: every wait but FixedStep and EndOfFrame.
    void RunFramePhase();
    void RunFixedStepPhase();
    void RunEndOfFramePhase();
    bool inEndOfFramePhase() const { return _inEndOfFrame; }

    /// Makes the routine `waiter` wait for `target` to end.
    bool WaitFor(Routine::Handle waiter, std::uint64_t target);

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        std::uint64_t id = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };
    void Resume(size_t index);
    void Finish(Entry& entry);
    void Compact();
    bool Due(const WaitState& wait) const;
    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _phaseDepth = 0;
    bool _needsCompact = false;
    bool _inEndOfFrame = false;
};

}  // namespace engine
