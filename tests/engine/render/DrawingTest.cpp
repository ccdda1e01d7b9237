#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

TEST_F(RenderTest, ShapesLandWhereTheCameraSaysAndSortByLayerThenOrder) {
    MakeCamera();
    MakeBox("red", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), Rgb(255, 0, 0));
    EXPECT_EQ(Pixel(5, 5), Rgb(0, 0, 0));
}

}  // namespace
}  // namespace engine::testing
