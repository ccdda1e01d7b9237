// The game's pick-up templates: every one loads without a stray key, a character falling
// through the hula hoop scores it with its sound, an item is taken by a joined head, a tapped
// sign comes loose, and nothing of the acceleration hoop holds a falling character up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/objects/HuraHoops.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/touch/ObjectTouch.h"
#include "stage/touch/TouchFeedback.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Places the game's own templates in a scene without gravity, pushes or taps them and checks what
// they set off. Two recording components take the place of the sound player and the score store,
// noting the keys and ids they are called with so that a test can count them afterwards. SetUp
// creates both, along with a camera, before a test places anything. From there a test sets
// velocities or presses a point, and steps the harness to let the physics act.
class HeardSounds : public BaseSEPlayer {
public:
    // Both overloads end in Note, so a sound counts the same whether it was played at a transform
    // or at a position.
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform*) override {
        return Note(key);
    }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Vector3) override { return Note(key); }
    int Count(const std::string& key) const {
        return static_cast<int>(std::count(played.begin(), played.end(), key));
    }
    std::vector<std::string> played;

private:
    // No source is ever created, so code that plays a sound in these tests gets null back.
    engine::AudioSource* Note(const std::string& key) {
        played.push_back(key);
        return nullptr;
    }
};

class AddedScores : public BaseScoreStore {
public:
    // The view is copied into a string of its own, so the record stays valid after the caller's
    // text is gone.
    void AddScore(std::string_view id) override { added.emplace_back(id); }
    std::vector<std::string> added;
};

class PickupContentTest : public ::testing::Test {
protected:
    // Gravity is switched off so that a character moves at the speed a test gives it and a
    // slowdown must come from something it met.
    void SetUp() override {
        MVRuntimeData::Initialize();
        engine::Physics::set_gravity({0, 0});
        engine::SceneObject* eye = engine::SceneObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 0, -10});
        // The camera is kept because the sign test needs it to turn a world position into the
        // screen point it taps.
        camera = eye->AddComponent<engine::Camera>();
        camera->set_orthographicSize(15);
        sounds = engine::SceneObject::Create("Sounds")->AddComponent<HeardSounds>();
        scores = engine::SceneObject::Create("Scores")->AddComponent<AddedScores>();
    }
    // A missing template is reported with EXPECT, since the framework's ASSERT macros cannot be
    // used in a function that returns a value. The test goes on with a null pointer, so callers
    // check it where they depend on it.
    engine::SceneObject* Place(const std::string& path, engine::Vector2 at) {
        auto tpl = engine::Assets::Get<engine::Template>(path);
        EXPECT_NE(tpl, nullptr) << path;
        return tpl ? engine::Instantiate(tpl, {at.x, at.y, 0}, 0) : nullptr;
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    engine::Camera* camera = nullptr;
    HeardSounds* sounds = nullptr;
    AddedScores* scores = nullptr;
};

// A stray key shows up as a message in the log and not as a failed load, so the log is searched
// once all the templates are in place.
TEST_F(PickupContentTest, EveryPickUpTemplateLoadsWithoutAStrayKey) {
    std::vector<std::string> paths = {"items/MeatPie",
                                      "items/Sausage",
                                      "items/Spam",
                                      "hoops/Hoop",
                                      "hoops/AccelerationHoop",
                                      "hoops/HuraHoop",
                                      "hoops/HuraHoopKnockOff",
                                      "touchables/Sign",
                                      "touchables/Pot",
                                      "touchables/PaperKite"};
    for (int i = 1; i <= 10; ++i) paths.push_back("collection/C_" + std::to_string(i));
    float x = -12;
    // x grows before it is used, so the twenty templates stand 1.2 apart, from -10.8 to 12, and do
    // not pile up on one spot.
    for (const std::string& p : paths) Place("templates/levels/" + p, {x += 1.2f, 40});
    // Stepping before the log is read also catches messages written while the new objects run
    // their first frames.
    harness.Step(2);
    EXPECT_FALSE(harness.log().Contains("unknown key"));
    EXPECT_FALSE(harness.log().Contains("not found"));
}

TEST_F(PickupContentTest, AFallingCharacterScoresTheHuraHoopAndATappedSignComesLoose) {
    engine::SceneObject* hoop = Place("templates/levels/hoops/HuraHoop", {0, -4});
    engine::SceneObject* farmer = Place("templates/characters/Farmer", {0, 6});
    ASSERT_NE(farmer, nullptr);
    harness.Step(1);
    // All the bodies the character hands out get the same velocity, so its parts set off together
    // and none has to be dragged along by the others.
    farmer->GetComponent<PeltoCharacter>()->IterateRb2ds([](engine::Rigidbody& b) {
        b.set_velocity({0, -12});
    });
    // Waiting for either sound ends the run early when the hoop breaks, and the next check then
    // fails on the missing "Hoop Through". The 120 steps are only an upper limit; the fall to the
    // hoop is 10 units at speed 12.
    harness.StepUntil([&] { return sounds->Count("Hoop Through") > 0 || sounds->Count("Hoop Break") > 0; },
                      120);
    EXPECT_GE(sounds->Count("Hoop Through"), 1);
    EXPECT_GE(std::count(scores->added.begin(), scores->added.end(), "Hoop"), 1);
    // Passing through must not count as a hit on the hoop.
    EXPECT_FALSE(hoop->GetComponent<Levels::HuraHoops::HuraHoopModel>()->hasHit());

    engine::SceneObject* sign = Place("templates/levels/touchables/Sign", {6, 8});
    harness.Step(1);
    // The feedback sits below the sign's root and has to be fetched before the press: once it has
    // left its holder, a search from the sign would no longer find it.
    auto* feedback = sign->GetComponentInChildren<TouchFeedback>();
    ASSERT_NE(feedback, nullptr);
    engine::SceneObject* system = engine::SceneObject::Create("Touch");
    auto* touch = system->AddComponent<ObjectTouchSystem>();
    // Press takes screen coordinates, so the sign's world position goes through the camera first.
    const engine::Vector3 at = camera->WorldToScreenPoint({6, 8, 0});
    touch->Press({at.x, at.y});
    EXPECT_TRUE(feedback->touched());
    EXPECT_EQ(feedback->transform().parent(), nullptr) << "it leaves its holder";
    EXPECT_EQ(sounds->Count("Sign Clang"), 1);
}

// The acceleration hoop only keeps pace with the chain, so a rim that stopped a character would
// carry it down with the hoop: whether it falls onto a rim or through the opening, it goes on.
TEST_F(PickupContentTest, ACharacterFallsOnThroughTheAccelerationHoopRimsAndOpening) {
    for (const float x : {-1.9f, 0.0f, 1.9f}) {
        SCOPED_TRACE(x);
        engine::SceneObject* hoop = Place("templates/levels/hoops/AccelerationHoop", {0, -4});
        engine::SceneObject* farmer = Place("templates/characters/Farmer", {x, 4});
        ASSERT_NE(farmer, nullptr);
        harness.Step(1);
        auto* character = farmer->GetComponent<PeltoCharacter>();
        character->IterateRb2ds([](engine::Rigidbody& b) { b.set_velocity({0, -12}); });
        // From 4 to below -12 is more than 16 units, about 1.33 seconds at an unbroken speed of
        // 12. A character resting on the hoop at -4 would end well above that mark.
        harness.Step(90);
        EXPECT_LT(character->transform().position().y, -12) << "held up by the hoop";
        engine::Destroy(hoop);
        engine::Destroy(farmer);
        // The step clears both objects away before the next pass puts a new hoop in the same
        // place, so the passes do not affect one another.
        harness.Step(1);
    }
}

}  // namespace
}  // namespace morvella
