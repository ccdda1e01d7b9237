/*
 * Keeps one process-wide subject that Publish pushes a Unit into and EveryUpdate hands out as an
 * observable. Reset swaps in a new subject, so an observable taken before it gets no further
 * frames.
 */
#include "engine/streams/UpdateStream.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/streams/Subject.h"

namespace engine {
namespace {

const Logger log{"streams"};

std::unique_ptr<Subject<Unit>>& FramesSlot() {
    static std::unique_ptr<Subject<Unit>> frames = std::make_unique<Subject<Unit>>();
    return frames;
}

Subject<Unit>& Frames() {
    return *FramesSlot();
}

// Set by the first failure and cleared only by Reset, so a subscriber that throws every frame logs
// one line.
bool g_failedOnce = false;

void ReportFailure(const char* what) {
    if (g_failedOnce) return;
    g_failedOnce = true;
    log.Error("A per-frame subscriber failed: {}", what);
}

const bool kReset = ProcessState::Register("per-frame stream", [] { UpdateStream::Reset(); });

}  // namespace

Observable<Unit> UpdateStream::EveryUpdate() {
    return Frames().AsObservable();
}

void UpdateStream::Reset() {
    FramesSlot() = std::make_unique<Subject<Unit>>();
    g_failedOnce = false;
}

void UpdateStream::Publish() {
    try {
        Frames().OnNext();
    } catch (const std::exception& ex) {
        ReportFailure(ex.what());
    } catch (...) {
        ReportFailure("unknown error");
    }
}

}  // namespace engine
