// The stage's pictures at a phone's 1080 x 1920: a photo (the main camera without the UI layer,
// then the UI camera's HUD over it, read back into an opaque picture) and the receipt's
// picture (the main camera into 300 x 534, encoded as an RGB PNG), on stage "S01" some seconds
// into the fall with its HUD.

#include <benchmark/benchmark.h>

#include "core/settings/MVGameSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "map/MapWaypointDataList.h"
#include "online/ReceiptDataController.h"
#include "online/ScreenShotter.h"
#include "support/Harness.h"

namespace {

using namespace morvella;

testing::HarnessOptions PhoneScreen() {
    return {.assetFolder = MORVELLA_GAME_ASSETS, .screenWidth = 1080, .screenHeight = 1920, .drawEvery = 0};
}

void StartFall(testing::Harness& harness) {
    MVGameSettings::set_main(engine::Assets::Get<MVGameSettings>("settings/MVGameSettings"));
    auto waypoints = MVGameSettings::main()->waypointDataList();
    waypoints->set_selected(waypoints->GetWaypointData("S01"));
    harness.Load("Main");
    harness.Step(1);
    harness.Load("Main_Level", engine::LoadSceneMode::Additive);
    harness.Step(1);
    harness.Tap({540, 960});
    harness.Step(180);
}

void BM_CaptureMainCameraAndUI(benchmark::State& state) {
    testing::Harness harness(PhoneScreen());
    StartFall(harness);
    auto* shotter = engine::SceneObject::Create("ScreenShotter")->AddComponent<ScreenShotter>();
    shotter->set_mainCameraExcludeLayerMask(1u << 5);
    shotter->set_uiLayerMask(1u << 5);
    int pictures = 0;
    for (auto _ : state) {
        shotter->Take(ScreenShotter::Mode::MainCameraAndUI,
                      [&](ScreenShotter::Picture p) { pictures += p != nullptr; });
    }
    state.counters["pictures"] = pictures;
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_CaptureMainCameraAndUI)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReceiptPicture(benchmark::State& state) {
    testing::Harness harness(PhoneScreen());
    StartFall(harness);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = ReceiptDataHelper::TakeScreenshot(engine::Camera::main(), 300).size();
    state.counters["pngBytes"] = static_cast<double>(bytes);
    MVGameSettings::set_main(nullptr);
}
BENCHMARK(BM_ReceiptPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
