/*
 * Runs coroutines for components, resuming each one when the wait stored in its promise comes due.
 * Start takes over the coroutine and runs it to its first wait; awaiting fills in the wait state,
 * and the three phase methods later test it and call Resume. Finish destroys a coroutine but
 * leaves its entry marked dead, and Compact removes dead entries once no phase or routine is using
 * indices into the list.
 */
#include "engine/routines/Routine.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

const Logger log{"routines"};

}  // namespace

namespace detail {
// Clears whatever the previous wait left behind, so callers must set their deadline, predicate or
// target after this call. The stamped frame and step are what keep a wait from ending in the frame
// or step where it began.
void Arm(WaitState& wait, WaitKind kind) {
    Engine& engine = Engine::Current();
    const FrameClock& clock = engine.clock();
    wait = WaitState{};
    wait.kind = kind;
    wait.frame = clock.frameCount;
    wait.fixedStep = clock.fixedStepCount;
    // An end-of-frame wait armed before this frame's end-of-frame phase is due in this frame.
    if (kind == WaitKind::EndOfFrame && !engine.routines().inEndOfFramePhase())
        wait.frame = clock.frameCount - 1;
}
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) noexcept {
    WaitState& w = h.promise().wait;
    detail::Arm(w, WaitKind::Seconds);
    // A zero or negative duration still waits for the next frame, because Due tests the frame
    // stamp first.
    w.until = Engine::Current().clock().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) noexcept {
    WaitState& w = h.promise().wait;
    detail::Arm(w, WaitKind::RealSeconds);
    w.until = Engine::Current().clock().realtime + seconds;
}

bool RoutineHandle::IsRunning() const {
    return _id != 0 && Engine::Current().routines().IsRunning(_id);
}

// The answer true keeps the awaiting routine suspended.
bool RoutineHandle::await_suspend(Routine::Handle h) noexcept {
    return Engine::Current().routines().WaitFor(h, _id);
}

// Coroutines still suspended are destroyed here, which runs the destructors of their locals.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : _entries)
        if (e.handle) e.handle.destroy();
}

// An empty routine gives an empty handle. The routine may already have ended when its handle is
// returned.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint64_t id = _nextId++;
    h.promise().id = id;
    _entries.push_back(Entry{h, owner, Ref<Component>(owner), id});
    // The entry must be in the list first, since the routine can stop itself or start others while
    // it runs.
    Resume(_entries.size() - 1);
    Compact();
    return RoutineHandle(id);
}

// Dead entries stay listed until Compact, so they are skipped. The pointer holds only until the
// list grows or is compacted.
RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    for (Entry& e : _entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (const Entry& e : _entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

bool RoutineScheduler::IsRunning(std::uint64_t id) const {
    const Entry* e = Find(id);
    // A routine asked to stop counts as over at once, even while its code is still executing.
    return e && !e->stopRequested;
}

int RoutineScheduler::count() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                          [](const Entry& e) { return !e.dead && !e.stopRequested; }));
}

void RoutineScheduler::Stop(std::uint64_t id) {
    Entry* e = Find(id);
    if (!e) return;
    e->stopRequested = true;
    // A coroutine cannot be destroyed while it executes; Resume finishes it at its next
    // suspension.
    if (!e->running) Finish(*e);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        // Compares the raw pointer, so the match does not depend on ownerRef still being valid.
        if (e.dead || e.owner != owner) continue;
        e.stopRequested = true;
        if (!e.running) Finish(_entries[i]);
    }
}

bool RoutineScheduler::WaitFor(Routine::Handle waiter, std::uint64_t target) {
    WaitState& w = waiter.promise().wait;
    if (IsRunning(target)) {
        detail::Arm(w, WaitKind::Routine);
        w.routineId = target;
    } else {
        // Already over: still never synchronous.
        detail::Arm(w, WaitKind::NextFrame);
    }
    return true;
}

void RoutineScheduler::Finish(Entry& entry) {
    if (entry.dead) return;
    std::uint64_t id = entry.id;
    // Set before the destroy, so that a local's destructor stopping this same routine finds
    // nothing left to do.
    entry.dead = true;
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = nullptr;
    }
    _needsCompact = true;
    // Waiters resume on a later frame than this one.
    for (Entry& other : _entries) {
        if (other.dead || !other.handle) continue;
        WaitState& w = other.handle.promise().wait;
        if (w.kind == WaitKind::Routine && w.routineId == id) detail::Arm(w, WaitKind::NextFrame);
    }
}

// Takes an index because a nested Start can reallocate the list. The index stays valid as Compact
// does nothing while an entry is running.
void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = _entries[index].handle;
    _entries[index].running = true;
    // None is never due, so a suspension that arms no wait leaves the routine parked until it is
    // stopped.
    h.promise().wait.kind = WaitKind::None;
    h.resume();
    Entry& entry = _entries[index];  // the vector may have grown while the routine ran
    entry.running = false;
    if (h.done()) {
        // The promise caught the exception, so resume returned normally. It is rethrown here only
        // to read its message, and must be read before Finish destroys the promise.
        if (auto error = h.promise().error) {
            // The routine may have destroyed its own component, so the owner is used only while
            // ownerRef holds.
            const char* object = entry.ownerRef && entry.owner->sceneObject()
                                     ? entry.owner->sceneObject()->name().c_str()
                                     : "?";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                log.Error("a routine of {} on '{}' failed: {}",
                          entry.ownerRef ? entry.owner->TypeName() : "?", object, ex.what());
            } catch (...) {
                log.Error("a routine on '{}' failed", object);
            }
        }
        Finish(entry);
    } else if (entry.stopRequested) {
        Finish(entry);
    }
}

bool RoutineScheduler::Due(const WaitState& w) const {
    const FrameClock& clock = Engine::Current().clock();
    // Tested first, so predicates and operations are not called in the frame that armed them.
    if (clock.frameCount <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        // The tolerance lets a wait that ends exactly on a frame end on that frame.
        case WaitKind::Seconds:
            return clock.time + 1e-9 >= w.until;
        case WaitKind::RealSeconds:
            return clock.realtime + 1e-9 >= w.until;
        case WaitKind::Until:
            return w.predicate(w.predicateState);
        case WaitKind::Operation:
            // Asking is also what advances the operation, so this must run at most once per frame
            // for each wait.
            return !w.operation->Update();
        default:
            return false;
    }
}

void RoutineScheduler::RunFramePhase() {
    ++_phaseDepth;
    // Routines started during the pass lie beyond this count; Start has already run them to their
    // first wait.
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || _entries[i].running) continue;
        // The owner is gone without StopAll having ended the routine, so it is ended here. The
        // other two phases just skip such entries.
        if (!_entries[i].ownerRef) {
            Finish(_entries[i]);
            continue;
        }
        // The wait lives in the coroutine's promise, so this reference survives a growing list.
        const WaitState& w = _entries[i].handle.promise().wait;
        // The first two kinds belong to the other phases; a Routine wait is turned into NextFrame
        // by Finish.
        if (w.kind == WaitKind::FixedStep || w.kind == WaitKind::EndOfFrame || w.kind == WaitKind::Routine)
            continue;
        if (Due(w)) Resume(i);
    }
    --_phaseDepth;
    Compact();
}

void RoutineScheduler::RunFixedStepPhase() {
    ++_phaseDepth;
    long step = Engine::Current().clock().fixedStepCount;
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || _entries[i].running || !_entries[i].ownerRef) continue;
        const WaitState& w = _entries[i].handle.promise().wait;
        // A wait armed in step 7 resumes in step 8 at the earliest.
        if (w.kind == WaitKind::FixedStep && step > w.fixedStep) Resume(i);
    }
    --_phaseDepth;
    Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    ++_phaseDepth;
    // Arm reads this through the scheduler, so it must be set before any routine is resumed.
    _inEndOfFrame = true;
    int frame = Engine::Current().clock().frameCount;
    size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || _entries[i].running || !_entries[i].ownerRef) continue;
        const WaitState& w = _entries[i].handle.promise().wait;
        if (w.kind == WaitKind::EndOfFrame && frame > w.frame) Resume(i);
    }
    _inEndOfFrame = false;
    --_phaseDepth;
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing shifts later entries, which would break the indices of a phase loop further up the
    // call stack.
    if (_phaseDepth > 0 || !_needsCompact) return;
    for (const Entry& e : _entries)
        if (e.running) return;  // a routine is on the call stack (nested start)
    std::erase_if(_entries, [](const Entry& e) { return e.dead; });
    _needsCompact = false;
}

}  // namespace engine
