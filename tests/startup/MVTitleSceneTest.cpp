// The prototype title of the single-scene world: the white-out of a release and the zoom
// into the play area.

#include <gtest/gtest.h>

#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundManager.h"
#include "chain/MVWorld.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "startup/MVTitleScene.h"

namespace morvella::testing {
namespace {

using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;

// Loads the title scene, runs one frame and then looks up the objects the tests use. The checks in
// the constructor are EXPECTs because ASSERT needs a function that returns void; when the world is
// missing it returns early and leaves that to the tests.
struct TitleRig {
    TitleRig() {
        audio.harness.Load("PrototypeTitle");
        audio.harness.Step();
        title = engine::FindFirstObjectOfType<MVTitleScene>();
        world = MVWorld::Instance();
        sound = SoundManager::Instance();
        camera = engine::FindFirstObjectOfType<engine::Camera>();
        if (!world) return;
        // The older layers come from the scene file.
        EXPECT_EQ(world->soundManager(), sound);
        EXPECT_EQ(world->soundController(), engine::FindFirstObjectOfType<MVSoundController>());
        // This scene has no overlay, which the release test below depends on.
        EXPECT_EQ(world->transition(), nullptr);
    }
    engine::SceneObject* Find(const char* name) const { return engine::FindObject(name); }

    LoopbackAudio audio;
    MVTitleScene* title = nullptr;
    MVWorld* world = nullptr;
    SoundManager* sound = nullptr;
    engine::Camera* camera = nullptr;
};

TEST(MVTitleScene, ZoomGlidesIntoThePlayAreaAndClearsWhatIsOutside) {
    TitleRig rig;
    ASSERT_TRUE(rig.title && rig.world && rig.sound && rig.camera);
    EXPECT_FALSE(MVRuntimeData::CanStartGame());
    // Music has to be playing before the zoom, or the final check that it stopped would prove
    // nothing.
    rig.sound->PlayBGM(Tone(440, 4), 0);

    rig.title->ZoomToMain();
    // The call itself switches the play area on, before any frame has run, so it is already there
    // while the camera glides.
    EXPECT_TRUE(rig.title->isTransitioned());
    EXPECT_TRUE(rig.title->loadedMain());
    EXPECT_TRUE(rig.world->mainObject()->activeSelf());
    // After 60 frames the camera must be strictly between start and goal, which rules out a jump.
    // The 70 frames that follow make 130 in all, a little more than the 120 a fade of 2 s takes.
    rig.audio.harness.Step(60);
    engine::Vector3 half = rig.camera->transform().position();
    EXPECT_GT(half.y, 0);
    EXPECT_LT(half.y, 2015);
    rig.audio.harness.Step(70);

    engine::Vector3 at = rig.camera->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.y, 2015, 2);
    EXPECT_NEAR(at.z, -10, 1e-3);
    EXPECT_NEAR(rig.camera->orthographicSize(), 5, 0.05);
    EXPECT_FALSE(rig.title->isTransitioned());
    EXPECT_FALSE(rig.world->titleObject()->activeSelf());
    EXPECT_TRUE(rig.Find("Near"));
    EXPECT_FALSE(rig.Find("Far")) << "outside the view of size 5";
    EXPECT_FALSE(rig.sound->BGMSource(0)->isPlaying()) << "faded over 2 s and stopped";
}

TEST(MVTitleScene, ReleaseWithoutAnOverlayStopsAfterTheMusic) {
    TitleRig rig;
    rig.sound->PlayBGM(Tone(440, 4), 0);
    // Press and release get a frame each, so that the press can be shown to start nothing.
    rig.audio.harness.MouseButton(0, true, {100, 100});
    rig.audio.harness.Step();
    EXPECT_FALSE(rig.title->isTransitioned()) << "a press is no release";
    rig.audio.harness.MouseButton(0, false, {100, 100});
    rig.audio.harness.Step();
    EXPECT_TRUE(rig.title->isTransitioned());
    EXPECT_TRUE(rig.world->mainObject()->activeSelf());
    EXPECT_TRUE(rig.audio.harness.log().Contains("No fade overlay"));

    // The 70 frames outlast the fade of 1 s, which is 60.
    rig.audio.harness.Step(70);
    EXPECT_FALSE(rig.sound->BGMSource(0)->isPlaying()) << "faded over 1 s and stopped";
    // Without an overlay the change stops here: the play area is on, but the title is not taken
    // down and the game may not start.
    EXPECT_TRUE(rig.world->titleObject()->activeSelf()) << "the title stays up";
    EXPECT_FALSE(MVRuntimeData::CanStartGame());
    rig.audio.harness.Tap({100, 100});
    // An accepted tap would log the message a second time, so a count of one shows it was ignored.
    EXPECT_EQ(rig.audio.harness.log().Count("No fade overlay"), 1) << "taps are ignored";
}

}  // namespace
}  // namespace morvella::testing
