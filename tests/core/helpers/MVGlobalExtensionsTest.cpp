/*
 * Checks the extension helpers for sound volume, boxes, the orthographic camera and list indices.
 * The arithmetic is tested from tables, while the mixer and camera cases need a harness with
 * assets or a fixed screen size. Throughout, values out of range are clamped or refused, and null
 * or empty input gives a defined result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

TEST(MVGlobalExtensionsTest, VolumeToDecibelClampsToTheMixerRange) {
    struct Case {
        float volume;
        float decibel;
    };
    // The level is 20 times the base-10 logarithm of the volume, held between -80 and 0. So 0.5
    // gives -6.02 and 0.001 gives -60, while 0 and -1, which have no usable logarithm, end at the
    // floor.
    const Case cases[] = {{1, 0},         {0.5f, -6.0206f}, {0, -80}, {2, 0},
                          {0.0001f, -80}, {0.001f, -60},    {-1, -80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(MVGlobalExtensions::VolumeToDecibel(c.volume), c.decibel, 1e-3);
    }
    // NaN compares false with both limits, so an ordinary clamp would let it through; silence is
    // expected instead.
    EXPECT_EQ(MVGlobalExtensions::VolumeToDecibel(std::numeric_limits<float>::quiet_NaN()), -80);
}

TEST(MVGlobalExtensionsTest, SetVolumeDrivesTheMixerInDecibels) {
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/core"}};
    auto mixer = engine::Assets::Get<engine::AudioMixer>("audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    // Starts above the highest level the helper can set, so a value that was never written would
    // fail the check.
    float decibel = 1;
    MVGlobalExtensions::E_SetVolume(mixer.get(), "SEVolume", 0.5f);
    ASSERT_TRUE(mixer->GetFloat("SEVolume", decibel));
    EXPECT_NEAR(decibel, -6.0206f, 1e-3);
    MVGlobalExtensions::E_SetVolume(mixer.get(), "SEVolume", 2);
    mixer->GetFloat("SEVolume", decibel);
    EXPECT_EQ(decibel, 0) << "never louder than the clip";
    // A null mixer is tolerated and the call does nothing.
    MVGlobalExtensions::E_SetVolume(nullptr, "SEVolume", 1);
}

// The centre is where the target should be moved to. The three flags describe the target before
// the move.
struct FitCase {
    const char* name;
    Bounds area, target;
    engine::Vector3 centre;
    bool contains, protrudesX, protrudesY;
};

TEST(MVGlobalExtensionsTest, FittingABoxIntoAnArea) {
    // Boxes are given as centre and size, so this area runs from -5 to 5 on each axis.
    const Bounds area({0, 0, 0}, {10, 10, 10});
    // Each axis is handled by itself. A target at x -5 with size 2 spans -6 to -4 and is pushed to
    // -4, where its edge meets the area's. One that is larger than the area on an axis cannot fit
    // and is centred there. The last row is not contained although neither x nor y sticks out,
    // because containment also looks at depth.
    const FitCase cases[] = {
        {"inside stays", area, Bounds({1, 2, 0}, {2, 2, 2}), {1, 2, 0}, true, false, false},
        {"touching the edge is inside", area, Bounds({4, 0, 0}, {2, 2, 2}), {4, 0, 0}, true, false, false},
        {"sticks out left", area, Bounds({-5, 0, 0}, {2, 2, 2}), {-4, 0, 0}, false, true, false},
        {"sticks out at the top", area, Bounds({0, 5.5f, 0}, {2, 2, 2}), {0, 4, 0}, false, false, true},
        {"wider is centred on x and pushed on y",
         area,
         Bounds({3, -6, 0}, {20, 2, 2}),
         {0, -4, 0},
         false,
         true,
         true},
        {"deeper is centred on z only", area, Bounds({1, 1, 9}, {2, 2, 30}), {1, 1, 0}, false, false, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vector3 moved = MVGlobalExtensions::E_AdjustPosition(c.area, c.target);
        EXPECT_FLOAT_EQ(moved.x, c.centre.x);
        EXPECT_FLOAT_EQ(moved.y, c.centre.y);
        EXPECT_FLOAT_EQ(moved.z, c.centre.z);
        EXPECT_EQ(MVGlobalExtensions::E_Contains(c.area, c.target), c.contains);
        EXPECT_EQ(MVGlobalExtensions::E_DetectProtrusionX(c.area, c.target), c.protrudesX);
        EXPECT_EQ(MVGlobalExtensions::E_DetectProtrusionY(c.area, c.target), c.protrudesY);
    }
}

TEST(MVGlobalExtensionsTest, OrthographicRectIsWhatTheCameraSees) {
    testing::Harness harness{{.screenWidth = 100, .screenHeight = 200}};
    auto* camera = engine::SceneObject::Create("camera")->AddComponent<engine::Camera>();
    camera->transform().set_position({3, 4, -10});
    camera->set_orthographicSize(10);
    // The orthographic size is half the height, so the view is 20 high, and the 100 by 200 screen
    // makes it half as wide.
    EXPECT_EQ(MVGlobalExtensions::E_GetOrthographicRectSize(camera), (engine::Vector2{10, 20}));
    // A size passed in takes the place of the camera's own: 2 gives a height of 4 and a width of
    // 2.
    EXPECT_EQ(MVGlobalExtensions::E_GetOrthographicRectSize(camera, 2), (engine::Vector2{2, 4}));
    // Centred on the camera at (3, 4), reaching 5 to each side and 10 up and down.
    EXPECT_EQ(MVGlobalExtensions::E_GetOrthographicRect(camera), engine::Rect::MinMax(-2, -6, 8, 14));
    EXPECT_EQ(MVGlobalExtensions::E_GetOrthographicRect(camera), camera->worldViewRect());
    EXPECT_EQ(MVGlobalExtensions::E_GetOrthographicRect(nullptr), engine::Rect{});
}

TEST(MVGlobalExtensionsTest, IndexHelpers) {
    const std::vector<int> list{1, 2, 3};
    // A built-in array next to the vector shows that the helpers accept both.
    const int array[] = {4, 5};
    EXPECT_TRUE(MVGlobalExtensions::E_IsValidIndex(array, 1));
    EXPECT_FALSE(MVGlobalExtensions::E_IsValidIndex(array, 2));
    EXPECT_FALSE(MVGlobalExtensions::E_IsValidIndex(array, -1));
    EXPECT_TRUE(MVGlobalExtensions::E_InRange(list, 2));
    EXPECT_FALSE(MVGlobalExtensions::E_InRange(list, 3));
    // Clamps to the last index, not to the size, so the result can be used directly on a list that
    // is not empty.
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, 7), 2);
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, -3), 0);
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, 1), 1);
    std::vector<int> empty;
    // The pick is returned as a pointer, which leaves null to say there was nothing to pick from.
    EXPECT_EQ(MVGlobalExtensions::E_Random(empty), nullptr);
    EXPECT_TRUE(MVGlobalExtensions::E_IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(MVGlobalExtensions::E_IsNullOrEmpty(""));
    EXPECT_FALSE(MVGlobalExtensions::E_IsNullOrEmpty("x"));
}

}  // namespace
}  // namespace morvella
