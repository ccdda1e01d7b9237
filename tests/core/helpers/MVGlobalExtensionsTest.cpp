#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/helpers/MVGlobalExtensions.h"

namespace morvella {
namespace {

TEST(MVGlobalExtensionsTest, VolumeToDecibelClampsToTheMixerRange) {
    struct Case {
        float volume;
        float decibel;
    };
    const Case cases[] = {{1, 0},      {0.5f, -6.0206f}, {0, -80},      {2, 0},
                          {0.0001f, -80}, {0.001f, -60},   {-1, -80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_NEAR(MVGlobalExtensions::VolumeToDecibel(c.volume), c.decibel, 1e-3);
    }
    EXPECT_EQ(MVGlobalExtensions::VolumeToDecibel(std::numeric_limits<float>::quiet_NaN()), -80);
}

TEST(MVGlobalExtensionsTest, IndexHelpers) {
    const std::vector<int> list{1, 2, 3};
    const int array[] = {4, 5};
    EXPECT_TRUE(MVGlobalExtensions::E_IsValidIndex(array, 1));
    EXPECT_FALSE(MVGlobalExtensions::E_IsValidIndex(array, 2));
    EXPECT_FALSE(MVGlobalExtensions::E_IsValidIndex(array, -1));
    EXPECT_TRUE(MVGlobalExtensions::E_InRange(list, 2));
    EXPECT_FALSE(MVGlobalExtensions::E_InRange(list, 3));
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, 7), 2);
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, -3), 0);
    EXPECT_EQ(MVGlobalExtensions::E_ClampRange(list, 1), 1);
    std::vector<int> empty;
    EXPECT_EQ(MVGlobalExtensions::E_Random(empty), nullptr);
    EXPECT_TRUE(MVGlobalExtensions::E_IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(MVGlobalExtensions::E_IsNullOrEmpty(""));
    EXPECT_FALSE(MVGlobalExtensions::E_IsNullOrEmpty("x"));
}

}  // namespace
}  // namespace morvella
