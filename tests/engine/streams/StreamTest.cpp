/*
 * Exercises streams of values from the source, through operators, to the subscriber. Most tests
 * push numbers into a subject by hand and compare what comes out, how often completion is reported
 * and whether the source still has observers. The others run engine frames, where a per-frame
 * stream sends its value after the components' Update calls. Many of the checks are about letting
 * go: a finished or disposed chain must leave nothing subscribed, even when that happens in the
 * middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/streams/Stream.h"

namespace engine {
namespace {

class StreamTest : public ::testing::Test {
protected:
    Engine _engine{EngineOptions{.assetFolder = MORVELLA_TEST_ASSETS}};
};

struct Recorder {
    std::vector<int> values;
    int completed = 0;
    // The callbacks hold this, so the recorder must stay in place for as long as the stream can
    // still call them.
    Subscription Watch(const Observable<int>& stream) {
        return stream.Subscribe([this](int v) { values.push_back(v); }, [this] { ++completed; });
    }
};

TEST_F(StreamTest, OperatorsFilterMapTakeAndReleaseTheirSource) {
    struct Case {
        const char* name;
        Observable<int> (*build)(const Observable<int>&);
        std::vector<int> expected;
        int completed;
    };
    // Each case is fed 1 to 6. In the first, 2 and 4 pass the filter and become 20 and 40, and the
    // second of them completes the chain, so 6 does not arrive. In the last, each Take(1) ends
    // after one value and Repeat subscribes again, so all six pass and no completion is seen.
    const Case cases[] = {
        {"where/select/take",
         [](const Observable<int>& s) {
             return s.Where([](int v) { return v % 2 == 0; }).Select([](int v) { return v * 10; }).Take(2);
         },
         {20, 40},
         1},
        {"first", [](const Observable<int>& s) { return s.First(); }, {1}, 1},
        {"first of", [](const Observable<int>& s) { return s.First([](int v) { return v > 3; }); }, {4}, 1},
        {"take 0", [](const Observable<int>& s) { return s.Take(0); }, {}, 1},
        {"take 1 repeated",
         [](const Observable<int>& s) { return s.Take(1).Repeat(); },
         {1, 2, 3, 4, 5, 6},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> source;
        Recorder r;
        Subscription sub = r.Watch(c.build(source.AsObservable()));
        for (int v = 1; v <= 6; ++v) source.OnNext(v);
        EXPECT_EQ(r.values, c.expected);
        EXPECT_EQ(r.completed, c.completed);
        // A finished chain lets go of its source; a live one goes when disposed.
        if (c.completed == 0) sub.Dispose();
        // Checked before the last Dispose, so a chain that completed must have let go by itself.
        EXPECT_FALSE(source.HasObservers());
        sub.Dispose();
    }
}

TEST_F(StreamTest, SelectChangesTheValueType) {
    Subject<int> source;
    std::vector<std::string> seen;
    auto sub = source.AsObservable()
                   .Select([](int v) { return std::to_string(v) + "!"; })
                   .Subscribe([&](const std::string& s) { seen.push_back(s); });
    source.OnNext(7);
    EXPECT_EQ(seen, std::vector<std::string>{"7!"});
    sub.Dispose();
}

TEST_F(StreamTest, TakeUntilAndSkipUntilGateOnTheFirstSignal) {
    Subject<int> source;
    Subject<Unit> start, stop;
    Recorder taken, skipped;
    Subscription a = taken.Watch(source.AsObservable().TakeUntil(stop.AsObservable()));
    Subscription b = skipped.Watch(source.AsObservable().SkipUntil(start.AsObservable()));
    source.OnNext(1);
    start.OnNext();
    EXPECT_FALSE(start.HasObservers());  // skip-until listens for the first signal only
    source.OnNext(2);
    stop.OnNext();
    // Arrives after both signals: the first chain has already ended at 2, while the second has
    // been open since start and takes 2 and 3.
    source.OnNext(3);
    EXPECT_EQ(taken.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(taken.completed, 1);
    EXPECT_FALSE(stop.HasObservers());
    EXPECT_EQ(skipped.values, (std::vector<int>{2, 3}));
    // Only the skipping chain is still running. The one ended by its stop signal must not report
    // completion a second time.
    source.OnCompleted();
    EXPECT_EQ(skipped.completed, 1);
    EXPECT_EQ(taken.completed, 1);
}

// Fires the press streams from its Update on scripted frames, like a pointer observer.
class Pointer : public Component {
public:
    Subject<Unit> down, up;
    int frame = 0;
    std::vector<int> downFrames, upFrames;

protected:
    void Update() override {
        // Counted before the signals fire, so the frame numbers in the scripts start at 1 and
        // subscribers read the current one. Down goes out before up, which makes a tap within one
        // frame open and close in that order.
        ++frame;
        for (int f : downFrames)
            if (f == frame) down.OnNext();
        for (int f : upFrames)
            if (f == frame) up.OnNext();
    }
};

TEST_F(StreamTest, DragPatternRepeatsForEveryPress) {
    auto* pointer = SceneObject::Create("Pointer")->AddComponent<Pointer>();
    pointer->downFrames = {2, 6, 9};
    pointer->upFrames = {4, 7, 9};  // the last press is a tap: down and up in one frame
    std::vector<int> dragFrames;
    // The signals fire during Update and the frame's value follows, so the frame of a press is
    // counted and the frame of its release is not. Pressing at 2 and releasing at 4 gives 2 and 3,
    // 6 to 7 gives 6, and the tap at 9 is closed before its value comes. Repeat waits for the next
    // press.
    Subscription drag = UpdateStream::EveryUpdate()
                            .SkipUntil(pointer->down.AsObservable())
                            .TakeUntil(pointer->up.AsObservable())
                            .Repeat()
                            .Subscribe([&] { dragFrames.push_back(pointer->frame); });
    _engine.RunFrames(12);
    EXPECT_EQ(dragFrames, (std::vector<int>{2, 3, 6}));
    // The repeated chain is waiting for another press here, so disposing it has to release the
    // signals as well as the per-frame stream.
    drag.Dispose();
    EXPECT_FALSE(pointer->down.HasObservers());
    EXPECT_FALSE(pointer->up.HasObservers());
}

TEST_F(StreamTest, RepeatOfAnEndedStreamCompletesInsteadOfSpinning) {
    Subject<int> source;
    source.OnCompleted();
    Recorder r;
    // Subscribing to the ended source completes at once, so a Repeat that simply subscribed again
    // would loop forever. It has to pass the completion on instead.
    Subscription sub = r.Watch(source.AsObservable().Repeat());
    EXPECT_EQ(r.completed, 1);
    EXPECT_TRUE(r.values.empty());
}

TEST_F(StreamTest, SubscribersMayChangeTheListDuringOnNext) {
    Subject<int> source;
    std::vector<std::string> calls;
    // Declared ahead of the lambdas, which reach the handles by reference while a value is being
    // sent.
    Subscription first, second, third, late;
    first = source.AsObservable().Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Dispose();
        third.Dispose();
        late = source.AsObservable().Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = source.AsObservable().Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    third = source.AsObservable().Subscribe([&](int v) { calls.push_back("third " + std::to_string(v)); });
    source.OnNext(1);
    source.OnNext(2);
    // The third subscriber is disposed before its turn and misses even the value being sent. The
    // late one joins during that value and hears only the next. The second is not disturbed by
    // either change.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2", "late 2"}));
    first.Dispose();  // twice: nothing
    second.Dispose();
    late.Dispose();
    EXPECT_FALSE(source.HasObservers());
}

TEST_F(StreamTest, SubjectDestroyedWhileSubscribedOrDispatching) {
    auto source = std::make_unique<Subject<int>>();
    Observable<int> stream = source->AsObservable();
    int after = 0;
    // Subscribed first, so the subject is freed while the other subscribers are still waiting for
    // the same value.
    Subscription killer = stream.Subscribe([&] { source.reset(); });
    Subscription skipped = stream.Subscribe([&] { ++after; });
    // The same subject is both source and stop signal here. When it goes, Repeat must not
    // subscribe again or deliver anything.
    Subscription chained = stream.TakeUntil(stream).Repeat().Subscribe([&] { ++after; });
    stream.Where([](int) { return true; }).SkipUntil(stream).Repeat().Subscribe([&] { ++after; });  // dropped
    source->OnNext(1);
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(after, 0);
    // Handles and streams of a gone subject stay safe.
    killer.Dispose();
    // Subscribing is still allowed when the subject is gone. It gives a handle that can be
    // disposed like the others, and its callback is not run.
    Subscription again = stream.Subscribe([&] { ++after; });
    chained.Dispose();
    skipped.Dispose();
    again.Dispose();
    EXPECT_EQ(after, 0);
}

// Counts its own Update calls, for checking where the per-frame stream is sent.
class Ticker : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST_F(StreamTest, EveryUpdateAfterUpdatesAndEndsWithItsComponent) {
    SceneObject* object = SceneObject::Create("Ticker");
    auto* ticker = object->AddComponent<Ticker>();
    std::vector<int> seen;  // the ticker's Update count at each frame's value
    UpdateStream::EveryUpdate().Subscribe([&, ticker] { seen.push_back(ticker->updates); }).AddTo(ticker);
    Subscription early = UpdateStream::EveryUpdate().Subscribe([] {});
    early.AddTo(ticker);
    // Disposed by hand while still attached to the ticker, so when the component goes it meets a
    // subscription that has already ended.
    early.Dispose();
    _engine.RunFrames(3);
    // Had the stream been sent ahead of the Update calls, the counts would read 0, 1, 2.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    Destroy(object);
    _engine.RunFrames(1);  // still called in the frame of the destruction
    _engine.RunFrames(2);
    // The 4 comes from the frame in which the object was destroyed. The two frames after it add
    // nothing, as the subscription ended with its component.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(StreamTest, ThrowingPerFrameSubscriberIsLoggedOnceAndTheLoopGoesOn) {
    int errors = 0;
    // Counts only errors from the streams module, so other log lines cannot change the result.
    int sink = Log::AddSink([&](LogLevel level, std::string_view module, std::string_view) {
        if (level == LogLevel::Error && module == "streams") ++errors;
    });
    int frames = 0;
    Subscription bad = UpdateStream::EveryUpdate().Subscribe([&] {
        ++frames;
        // Thrown on each of the three frames. The subscriber stays subscribed and is called again,
        // but only its first failure is logged.
        throw std::runtime_error("broken");
    });
    _engine.RunFrames(3);
    bad.Dispose();
    // The sink holds the local counter by reference, so it has to be removed before this test
    // returns.
    Log::RemoveSink(sink);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace engine
