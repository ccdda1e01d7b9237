// "PrototypeTitle" on the game's own content, with its overlay and music: a release whites the
// title out into the play area, and the zoom glides the camera there instead.

#include <gtest/gtest.h>

#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundManager.h"
#include "chain/MVSceneManager.h"
#include "chain/MVWorld.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/audio/Audio.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "startup/MVTitleScene.h"
#include "support/Harness.h"
#include "ui/MVTransition.h"

namespace morvella::testing {
namespace {

using Olvend::SoundManager::MVSoundController;
using Olvend::SoundManager::SoundManager;

// Loads the scene with the game's own content and keeps the objects the tests ask about. The audio
// module is added before the load, so it is there when the scene's sound objects first run.
struct PrototypeTitle {
    PrototypeTitle() {
        harness.engine().AddOwnedModule(
            std::make_unique<engine::AudioModule>(engine::AudioModule::Output::Loopback));
        harness.Load("PrototypeTitle");
        harness.Step();
        world = MVWorld::Instance();
        title = engine::FindFirstObjectOfType<MVTitleScene>();
        camera = engine::FindFirstObjectOfType<engine::Camera>();
    }
    // The source the controller currently uses for music, or null when the controller or its sound
    // manager is missing. The world itself must exist.
    engine::AudioSource* Music() const {
        MVSoundController* c = world->soundController();
        return c && c->sound() ? c->sound()->BGMSource(c->bgmSourceIdx()) : nullptr;
    }
    // Needs a world with a transition, so tests that read it assert both or rely on a scene that
    // has them.
    float OverlayAlpha() const { return world->transition()->transitionGroup()->alpha(); }
    // A full click takes two frames, one for the press and one for the release, and these count
    // towards any fade that is running.
    void Release() {
        harness.MouseButton(0, true, {270, 480});
        harness.Step();
        harness.MouseButton(0, false, {270, 480});
        harness.Step();
    }

    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    MVWorld* world = nullptr;
    MVTitleScene* title = nullptr;
    engine::Camera* camera = nullptr;
};

TEST(PrototypeTitleFlowTest, TheSceneHoldsEveryOlderLayer) {
    PrototypeTitle scene;
    ASSERT_TRUE(scene.world && scene.title && scene.camera);
    EXPECT_EQ(scene.world->soundManager(), SoundManager::Instance());
    EXPECT_EQ(scene.world->soundController(), MVSoundController::Instance());
    EXPECT_EQ(scene.world->transition(), MVTransition::instance());
    EXPECT_EQ(scene.world->worldCamera(), scene.camera);
    EXPECT_EQ(scene.world->current(), MVWorld::SceneOf::Title);
    ASSERT_NE(scene.world->sceneManager(), nullptr);
    EXPECT_EQ(scene.world->sceneManager()->currentSceneName(), "Title");
    engine::AudioSource* music = scene.Music();
    ASSERT_NE(music, nullptr);
    // Nothing was played by hand here, so the sound comes from the scene itself after its first
    // frame.
    EXPECT_TRUE(music->isPlaying()) << "the driver starts the title music";
    EXPECT_EQ(music->clip(), scene.world->soundController()->titleBGMClip);
}

TEST(PrototypeTitleFlowTest, ReleaseWhitesOutOnceIntoThePlayArea) {
    PrototypeTitle scene;
    ASSERT_TRUE(scene.world && scene.world->transition());
    // Fetched once and kept, so the volume read during the fade and the stop at the end belong to
    // the same source.
    engine::AudioSource* music = scene.Music();
    // Done by hand instead of through Release, to look at the state between the press and the
    // release.
    scene.harness.MouseButton(0, true, {270, 480});
    scene.harness.Step();
    EXPECT_FALSE(scene.title->isTransitioned()) << "a press is no release";
    scene.harness.MouseButton(0, false, {270, 480});
    scene.harness.Step();
    EXPECT_TRUE(scene.title->isTransitioned());
    EXPECT_TRUE(scene.world->mainObject()->activeSelf());
    EXPECT_FALSE(MVRuntimeData::CanStartGame());

    // Together with the release's own frame this makes 30 of the 60 frames a fade of 1 s takes.
    // The bounds of 0.3 and 0.7 leave room for a frame more or less, but not for a fade that has
    // not begun or is already over.
    scene.harness.Step(29);  // half-way out
    EXPECT_GT(scene.OverlayAlpha(), 0.3f);
    EXPECT_LT(scene.OverlayAlpha(), 0.7f);
    EXPECT_GT(music->volume(), 0.3f);
    EXPECT_LT(music->volume(), 0.7f);
    EXPECT_TRUE(scene.world->titleObject()->activeSelf());
    // The extra click runs two more frames of the fade. A second start would add another unit to
    // the sound transition's list; it must still hold the single music fade.
    scene.Release();
    EXPECT_EQ(scene.world->soundManager()->transition().procUnits().size(), 1u)
        << "a second release while transitioned starts nothing";
    EXPECT_TRUE(scene.harness.SavePicture(::testing::TempDir() + "PrototypeTitle-whiteout.png"));
    // The picture itself must have brightened, not just the alpha value. White at half alpha over
    // black would give only about 128, so the title's own colours add to the result.
    engine::Color32 white = scene.harness.PixelAt(270, 480);
    EXPECT_GT(white.r, 180);
    EXPECT_GT(white.b, 180);

    // About 28 frames of the fade remain, so 40 is enough with some to spare. The wait ends on the
    // frame that takes the title down, and by then the game may start and the title is no longer
    // in transition.
    EXPECT_TRUE(scene.harness.StepUntil([&] { return !scene.world->titleObject()->activeSelf(); }, 40));
    EXPECT_TRUE(MVRuntimeData::CanStartGame());
    EXPECT_FALSE(scene.title->isTransitioned());
    EXPECT_FALSE(music->isPlaying()) << "faded over 1 s and stopped";
    EXPECT_FLOAT_EQ(music->volume(), 0);
    // Fading back in takes 30 frames, so after 40 the overlay must be fully clear.
    scene.harness.Step(40);
    EXPECT_FLOAT_EQ(scene.OverlayAlpha(), 0) << "faded back in over 0.5 s";
}

TEST(PrototypeTitleFlowTest, ZoomKeyGlidesIntoThePlayArea) {
    PrototypeTitle scene;
    ASSERT_TRUE(scene.world && scene.title);
    // These have to exist at the start: for the two far ones, being gone at the end would
    // otherwise say nothing about the clearing.
    for (const char* name : {"PlayRoot/Near", "PlayRoot/FarRight", "PlayRoot/FarAbove"})
        ASSERT_NE(engine::FindObject(name), nullptr) << name;
    // The key is held over one frame so that the title sees it go down, and is let go before the
    // glide is stepped.
    scene.harness.Key(engine::KeyCode::Z, true);
    scene.harness.Step();
    scene.harness.Key(engine::KeyCode::Z, false);
    EXPECT_TRUE(scene.title->isTransitioned());
    EXPECT_TRUE(scene.title->loadedMain());
    // A little more than the 120 frames of 2 s, so camera, clean-up and music fade have all ended.
    scene.harness.Step(125);
    const engine::Vector3 at = scene.camera->transform().position();
    EXPECT_NEAR(at.y, 2015, 0.05);
    EXPECT_NEAR(scene.camera->orthographicSize(), 5, 0.01);
    EXPECT_FALSE(scene.world->titleObject()->activeSelf());
    EXPECT_FALSE(scene.title->isTransitioned());
    // What lies near the goal survives in several directions, so the clearing goes by the view and
    // does not simply empty the play root.
    for (const char* name : {"PlayRoot/Near", "PlayRoot/NearLeft", "PlayRoot/NearHigh"})
        EXPECT_NE(engine::FindObject(name), nullptr) << name;
    for (const char* name : {"PlayRoot/FarRight", "PlayRoot/FarAbove", "PlayRoot/FarBelow"})
        EXPECT_EQ(engine::FindObject(name), nullptr) << name << " lay outside the view";
    EXPECT_FALSE(scene.Music()->isPlaying()) << "faded over 2 s and stopped";
    EXPECT_TRUE(scene.harness.SavePicture(::testing::TempDir() + "PrototypeTitle-play.png"));
}

}  // namespace
}  // namespace morvella::testing
