// The camera pass of the drawing scene: the picture through the material's tint, and a white
// material leaving the captured frame exactly as without the pass.

#include <gtest/gtest.h>

#include <memory>

#include "devtools/PostEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

TEST(PostEffectTest, TintsThePictureAndWhiteLeavesItAsItWas) {
    // With an orthographic size of 10 the 200 pixels of height span 20 units, so a unit is 10
    // pixels. The boxes at x = -2.5 and 2.5 are therefore centred on pixels 25 and 75, at height
    // 100.
    Harness harness{HarnessOptions{.screenWidth = 100, .screenHeight = 200}};
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform().set_position({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_orthographicSize(10);
    camera->set_backgroundColor({0.2f, 0.4f, 0.6f, 1});
    for (auto [x, rgb] :
         {std::pair{-2.5f, engine::Color{1, 1, 1, 1}}, std::pair{2.5f, engine::Color{0.9f, 0.5f, 0.1f, 1}}}) {
        auto* box = engine::SceneObject::Create("Box")->AddComponent<engine::SpriteRenderer>();
        box->transform().set_position({x, 0, 0});
        box->set_shape(engine::SpriteShape::Rectangle);
        box->set_size({3, 3});
        box->set_color(rgb);
    }
    harness.Step(1);
    // The reference frame is taken before the effect is added, so the comparisons below measure
    // the pass itself.
    const auto plain = harness.Capture()->GetPixels32();
    EXPECT_EQ(harness.PixelAt(25, 100), (engine::Color32{255, 255, 255, 255}));

    auto* effect = cameraObject->AddComponent<PostEffect>();
    harness.Step(1);
    EXPECT_EQ(harness.Capture()->GetPixels32(), plain) << "no material: unchanged";

    auto material = std::make_shared<engine::Material>();
    effect->set_effect(material);
    harness.Step(1);
    EXPECT_EQ(harness.Capture()->GetPixels32(), plain) << "white: byte-identical";

    // The effect shares this material, so changing its colour is enough and set_effect isn't
    // called again.
    material->set_color({1, 0, 0, 1});
    harness.Step(1);
    EXPECT_EQ(harness.PixelAt(25, 100), (engine::Color32{255, 0, 0, 255})) << "white through red";
    // The second box has green 0.5, and times the tint's green of 0 that gives 0.
    EXPECT_EQ(harness.PixelAt(75, 100).g, 0);
    // Pixel (50, 10) lies outside both boxes, which cover heights 85 to 115. It shows the
    // background, whose blue of 0.6 becomes 0.
    EXPECT_EQ(harness.PixelAt(50, 10).b, 0) << "the background too";
}

}  // namespace
}  // namespace morvella::testing
