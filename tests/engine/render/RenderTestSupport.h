#pragma once
// Shared by the render tests: a small headless screen, a camera, and pixel reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Render.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace engine::testing {

/// A harness with a 100 x 200 screen; the camera sees 10 x 20 world units, so 10 pixels a unit.
class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(std::string assets = MORVELLA_TEST_ASSETS, int drawEvery = 1)
        : harness(Options(std::move(assets), drawEvery)) {}
    static morvella::testing::HarnessOptions Options(std::string assets, int drawEvery) {
        morvella::testing::HarnessOptions options;
        options.assetFolder = std::move(assets);
        options.drawEvery = drawEvery;
        options.screenWidth = 100;
        options.screenHeight = 200;
        return options;
    }

    Camera* MakeCamera(const std::string& name = "Camera", float size = 10,
                       Color background = Color::black()) {
        SceneObject* object = SceneObject::Create(name);
        object->set_tag("MainCamera");
        object->transform().set_position({0, 0, -10});
        Camera* camera = object->AddComponent<Camera>();
        camera->set_orthographicSize(size);
        camera->set_backgroundColor(background);
        return camera;
    }

    SpriteRenderer* MakeBox(const std::string& name, Vector3 position, Vector2 size, Color color) {
        SceneObject* object = SceneObject::Create(name);
        object->transform().set_position(position);
        auto* box = object->AddComponent<SpriteRenderer>();
        box->set_shape(SpriteShape::Rectangle);
        box->set_size(size);
        box->set_color(color);
        return box;
    }

    /// The pixel at image coordinates (x right, y down from the top-left) of the last frame.
    Color32 Pixel(int x, int y) { return harness.PixelAt(x, y); }

    morvella::testing::Harness harness;
};

inline Color32 Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

}  // namespace engine::testing
