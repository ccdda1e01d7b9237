// Drawing cost headless: sprites (half of them turned) and lines on the 540 x 960 screen,
// each frame sorted, culled, checked for visibility and drawn by the software renderer.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace {

// Measures whole frames over a synthetic scene of sprites and lines, once in view and once with
// the cameras moved away. Populate derives each position, angle and sorting order from the loop
// index, so every run draws the same scene. Each benchmark creates its harness first, fills the
// scene, steps two frames untimed and then times single steps.
void Populate(int sprites, int lines, float spread) {
    using namespace engine;
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform().set_position({0, 0, -10});
    eye->AddComponent<Camera>()->set_orthographicSize(8);
    auto sprite = Sprite::TryGet("sprites/checker");
    for (int i = 0; i < sprites; ++i) {
        SceneObject* object = SceneObject::Create("sprite");
        // The remainders scatter the sprites without a random generator: at spread 1, x runs from
        // -4.5 to 4.4 and y from -8 to 7.9. Sprite 1 lands at (-0.8, -2.7); positions repeat after
        // 1440 sprites.
        object->transform().set_position(
            {spread * (((i * 37) % 90) / 10.0f - 4.5f), spread * (((i * 53) % 160) / 10.0f - 8), 0});
        object->transform().set_localScale({0.5f, 0.5f, 1});
        // Odd indices only, so the angle is never 0 and exactly the odd half is turned.
        if (i % 2) object->transform().set_rotation(static_cast<float>(i % 360));
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->set_sprite(Sprite::Create(sprite->texture(), {}, {0.5f, 0.5f}, 4));
        // Neighbours in creation order get different orders, 0 to 6, so creation order is not
        // already the sorted order.
        renderer->set_sortingOrder(i % 7);
    }
    for (int i = 0; i < lines; ++i) {
        auto* line = SceneObject::Create("line")->AddComponent<LineRenderer>();
        // With 50 lines, y goes from -7.5 to 7.2, inside the sprites' range.
        float y = -7.5f + i * 0.3f;
        line->SetPositions({{-4, y, 0}, {0, y + 0.2f, 0}, {4, y, 0}});
        line->set_widthBoth(0.05f);
    }
}

morvella::testing::HarnessOptions Options() {
    morvella::testing::HarnessOptions options;
    options.assetFolder = MORVELLA_TEST_ASSETS "/render";
    return options;
}

void BM_RenderSpritesAndLines(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness(Options());
    Populate(static_cast<int>(state.range(0)), 50, 1);
    harness.Step(2);
    for (auto _ : state) harness.Step(1);
    // The last frame's figure, not an average over the loop.
    state.counters["drawCalls"] = engine::Graphics::lastFrameStats().drawCalls;
    // Counts sprites only; the 50 lines add to the time but not to the items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderSpritesAndLines)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same objects all out of view: what sorting, culling and visibility cost without pixels.
void BM_RenderCulledAway(benchmark::State& state) {
    engine::Log::SetEnabled(false);
    morvella::testing::Harness harness(Options());
    Populate(2000, 50, 1);
    engine::Camera::main();
    // Everything lies within about 4.5 units of x = 0, so cameras at x = 1000 have none of it in
    // view.
    for (engine::Camera* camera : engine::Camera::allCameras())
        camera->transform().set_position({1000, 0, -10});
    harness.Step(2);
    for (auto _ : state) harness.Step(1);
}
BENCHMARK(BM_RenderCulledAway)->Unit(benchmark::kMicrosecond);

}  // namespace
