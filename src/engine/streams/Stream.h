#pragma once
// Streams and process-wide events: the module header that game code includes.
//
// A component publishes its own events as streams: it keeps a private Subject<T> and hands
// out subject.AsObservable(). Subscribers get a Subscription and end it with Dispose or tie
// it to a component with AddTo (it then ends when that component is destroyed); dropping
// the handle leaves the subscription running.
//
//     _down.AsObservable().Subscribe([this](const PointerData& p) { Press(p); }).AddTo(this);
//     UpdateStream::EveryUpdate().SkipUntil(down).TakeUntil(up).Repeat()
//         .Subscribe([this] { Drag(); }).AddTo(this);
//
// Operators (methods of Observable<T>, each subscriber gets its own chain): Where, Select,
// Take, TakeUntil, SkipUntil, Repeat, First. UpdateStream::EveryUpdate() sends one Unit per
// frame right after the Update calls. Everything runs on the frame-loop thread; sending a
// value allocates nothing.
//
// Process-wide events with listener lists (remove-then-add, destroyed owners skipped) are
// EngineEvent<Args...> in Event.h.

#include "engine/streams/Event.h"
#include "engine/streams/Observable.h"
#include "engine/streams/Subject.h"
#include "engine/streams/Subscription.h"
#include "engine/streams/UpdateStream.h"
