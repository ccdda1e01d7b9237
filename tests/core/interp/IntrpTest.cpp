/*
 * Steps tweens by hand with explicit times and checks the value, the return of Update and the
 * callbacks. A tween is built idle, SetDelay gives its duration, Interpolate starts it, and Update
 * advances it and returns true while it still runs. The last test instead lets the manager advance
 * an attached tween through harness frames.
 */
#include <gtest/gtest.h>

#include "core/interp/IntrpAngle.h"
#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpGroup.h"
#include "core/interp/IntrpManager.h"
#include "core/interp/IntrpRGBA.h"
#include "core/interp/IntrpVector3.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

struct EaseCase {
    IntrpType type;
    float atHalf;
};

TEST(IntrpTest, EasingsAtHalfwayAndUnknownTypesAreLinear) {
    // A quadratic curve gives 0.5 * 0.5 = 0.25 easing in and 1 - 0.25 = 0.75 easing out. Liner and
    // EaseInOut both pass 0.5 here, so this point can't tell them apart.
    for (auto [type, expected] : {EaseCase{IntrpType::Liner, 0.5f}, EaseCase{IntrpType::EaseIn, 0.25f},
                                  EaseCase{IntrpType::EaseOut, 0.75f}, EaseCase{IntrpType::EaseInOut, 0.5f},
                                  EaseCase{static_cast<IntrpType>(7), 0.5f}}) {
        IntrpFloat tween(0, 1, type);
        tween.SetDelay(1).Interpolate();
        tween.Update(0.5f);
        EXPECT_FLOAT_EQ(tween.value(), expected) << "type " << static_cast<int>(type);
    }
}

TEST(IntrpTest, ZeroDurationEndsAtOnceWithOneCallEach) {
    std::vector<float> updates, finishes;
    IntrpFloat tween(
        2, 8, IntrpType::EaseIn, [&](float v) { updates.push_back(v); },
        [&](float v) { finishes.push_back(v); });
    EXPECT_FALSE(tween.Update(1)) << "idle: nothing happens";
    EXPECT_TRUE(updates.empty());
    tween.Interpolate();
    // With no SetDelay the duration is zero, so even a tiny step reaches the end: 8 is reported
    // once to each callback, with no eased value before it.
    EXPECT_FALSE(tween.Update(0.001f));
    EXPECT_EQ(updates, std::vector<float>{8});
    EXPECT_EQ(finishes, std::vector<float>{8});
    EXPECT_FLOAT_EQ(tween.value(), 8);
}

TEST(IntrpTest, CrossingTheEndReportsTheTargetAndInterpolateInFinishDoesNotRestart) {
    std::vector<float> updates;
    IntrpFloat* self = nullptr;
    IntrpFloat tween(
        0, 10, IntrpType::EaseInOut, [&](float v) { updates.push_back(v); },
        [&](float) { self->Interpolate(); });
    // The finish callback goes through this pointer, so it must be set before the Update that
    // crosses the end.
    self = &tween;
    tween.SetDelay(1).Interpolate();
    EXPECT_TRUE(tween.Update(0.6f));
    // 0.6 + 0.6 = 1.2 passes the duration of 1.
    EXPECT_FALSE(tween.Update(0.6f));
    EXPECT_EQ(updates.back(), 10) << "not an eased value";
    EXPECT_FALSE(tween.NeedUpdate());
}

TEST(IntrpTest, SetToMidRunKeepsTheStart) {
    IntrpFloat tween(0, 10);
    tween.SetDelay(1).Interpolate();
    tween.Update(0.5f);
    tween.SetTo(20);
    tween.Update(0.25f);
    EXPECT_FLOAT_EQ(tween.value(), 15) << "0 to 20 at t = 0.75";
    IntrpVector3 vector({0, 0, 0}, {4, 0, 0});
    vector.SetDelay(2).Interpolate();
    vector.Update(1);
    vector.SetTo({0, 8, 0});
    // A zero step recomputes the value without moving time: t stays 1 / 2, so y is 8 * 0.5 = 4.
    vector.Update(0);
    EXPECT_FLOAT_EQ(vector.value().y, 4);
}

TEST(IntrpTest, AnglesTakeTheShortWayWithoutWrappingTheValue) {
    struct Case {
        float from, to, storedFrom, storedTo, difference;
    };
    // Ends are stored within one turn, so -90 becomes 270 and 450 becomes 90. From 350 to 10 the
    // way is +20, and halfway reads 360, not 0.
    for (auto c : {Case{-90, 90, 270, 90, -180}, Case{10, 350, 10, 350, -20}, Case{350, 10, 350, 10, 20},
                   Case{-360, 450, 0, 90, 90}}) {
        IntrpAngle angle(c.from, c.to);
        EXPECT_FLOAT_EQ(angle.from(), c.storedFrom) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(angle.to(), c.storedTo);
        angle.SetDelay(1).Interpolate();
        angle.Update(0.5f);
        EXPECT_FLOAT_EQ(angle.value(), c.storedFrom + c.difference / 2) << c.from << " to " << c.to;
    }
    IntrpAngle wrap(350, 10);
    wrap.SetDelay(1).Interpolate();
    wrap.Update(0.75f);
    EXPECT_FLOAT_EQ(wrap.value(), 365);
    // While running, the value may pass 360 (350 + 20 * 0.75 = 365); the end snaps to the stored
    // target, 10 and not 370.
    wrap.Update(1);
    EXPECT_FLOAT_EQ(wrap.value(), 10);
}

TEST(IntrpTest, ColourChannelsShareProgress) {
    IntrpRGBA colour({0, 0, 0, 0}, {1, 0.5f, 0, 1});
    colour.SetDelay(2).Interpolate();
    colour.Update(1);
    EXPECT_EQ(colour.value(), (engine::Color{0.5f, 0.25f, 0, 0.5f}));
}

TEST(IntrpTest, GroupOfIdleMembersFinishesOnceAtItsFirstUpdate) {
    IntrpFloat a(0, 1), b(0, 1);
    a.SetDelay(1);
    b.SetDelay(2);
    int finished = 0;
    IntrpGroup group([&] { ++finished; }, {&a, &b});
    IInterpolatable& g = group;
    EXPECT_FALSE(g.Update(1)) << "not started";
    g.Interpolate();
    // The group runs as long as its slowest member: 1.5 ends a (1) but not b (2), and the next
    // step ends both.
    EXPECT_TRUE(g.Update(1.5f)) << "b still runs";
    EXPECT_FALSE(a.NeedUpdate());
    EXPECT_FALSE(g.Update(1));
    EXPECT_FALSE(g.Update(1));
    EXPECT_EQ(finished, 1);
}

TEST(IntrpTest, ManagerMakesItselfAdvancesTweensAndRemovesDuplicates) {
    morvella::testing::Harness harness;
    IntrpManager* manager = IntrpManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->sceneObject()->name(), "IntrpManager");
    EXPECT_EQ(IntrpManager::instance(), manager);

    IntrpFloat tween(0, 1);
    manager->Attach(tween).SetDelay(1).Interpolate();
    // Thirty frames make about half of the one second duration.
    harness.Step(30);
    EXPECT_NEAR(tween.value(), 0.5f, 1e-3);

    engine::Ref<IntrpManager> second(engine::SceneObject::Create("second")->AddComponent<IntrpManager>());
    // The duplicate is gone after a frame, which empties the Ref, while the first instance stays.
    harness.Step(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(IntrpManager::instance(), manager);
}

}  // namespace
}  // namespace morvella
