/*
 * Checks the two ways a picture loses its alpha, a round trip through an RGB PNG and a change in
 * place, with pixels of full, half and zero alpha whose colours must come through unchanged.
 */
#include <array>

#include "RenderTestSupport.h"

namespace engine::testing {
namespace {

using RgbPngTest = RenderTest;

TEST_F(RgbPngTest, AnRgbPngDropsTheAlphaAndKeepsTheColours) {
    Texture2D original(3, 2);
    original.SetPixel32(0, 0, {255, 0, 0, 255});
    original.SetPixel32(2, 0, {0, 255, 0, 128});
    original.SetPixel32(1, 1, {10, 20, 30, 0});
    const Bytes png = original.EncodeToRGBPNG();
    // The PNG signature takes 8 bytes, the IHDR length and type 8 more, width and height another
    // 8, so the bit depth sits at 24 and the colour type at 25. The assert keeps both reads in
    // range.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 8) << "8 bits a channel";
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB, no alpha";
    auto decoded = Texture2D::TryDecode(png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 3);
    ASSERT_EQ(decoded->height(), 2);
    for (auto [x, y] : {std::pair{0, 0}, {2, 0}, {1, 1}}) {
        const Color32 in = original.GetPixel32(x, y), out = decoded->GetPixel32(x, y);
        EXPECT_EQ((std::array{out.r, out.g, out.b, out.a}), (std::array{in.r, in.g, in.b, std::uint8_t{255}}))
            << x << "," << y;
    }
}

TEST_F(RgbPngTest, MakingAPictureOpaqueKeepsItsColours) {
    Texture2D picture(3, 2);
    const std::array<Color32, 3> pixels = {Color32{255, 0, 0, 255}, Color32{0, 255, 0, 128},
                                           Color32{10, 20, 30, 0}};
    // i % 2 puts the pixels at (0, 0), (1, 1) and (2, 0), which leaves (1, 0) unset for the last
    // check.
    for (int i = 0; i < 3; ++i) picture.SetPixel32(i, i % 2, pixels[i]);
    picture.MakeOpaque();
    for (int i = 0; i < 3; ++i) {
        const Color32 in = pixels[i], out = picture.GetPixel32(i, i % 2);
        EXPECT_EQ((std::array{out.r, out.g, out.b, out.a}), (std::array{in.r, in.g, in.b, std::uint8_t{255}}))
            << i;
    }
    EXPECT_EQ(picture.GetPixel32(1, 0), (Color32{0, 0, 0, 255})) << "an untouched pixel: opaque black";
}

}  // namespace
}  // namespace engine::testing
