#pragma once
// The per-frame stream: one Unit per frame, sent by the frame loop right after every
// component's Update (so before routines and LateUpdate). Subscriptions live until
// disposed; tie them to a component with AddTo.

#include "engine/streams/Observable.h"

namespace engine {

class UpdateStream {
public:
    static Observable<Unit> EveryUpdate();
    /// Called by the frame loop once per frame. A subscriber that throws is logged (once)
    /// and the frame goes on; the subscribers after it miss that frame.
    static void Publish();
    /// Drops every subscriber and forgets a logged failure; the engine calls it when it ends.
    static void Reset();
};

}  // namespace engine
