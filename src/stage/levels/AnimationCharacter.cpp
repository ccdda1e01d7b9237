/*
 * Runs a placed figure until a touch replaces it with its ragdoll or the chain leaves it behind.
 * Awake ties each detector to OnDetectTrigger, and Start begins the distance check and sets the
 * falling speed. A touch that passes the tests makes the ragdoll through Convert and then destroys
 * the figure.
 */
#include "stage/levels/AnimationCharacter.h"

#include <cmath>

#include "chain/DestroyCounter.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/settings/MVGameSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AnimationCharacter);

void AnimationCharacter::Reflect(engine::Reflector& r) {
    MVFallingObject::Reflect(r);
    r("peltoCharacter", peltoCharacter)("triggerDetectors", triggerDetectors);
    r("counterProcessedInterval", counterProcessedInterval);
}

void AnimationCharacter::Awake() {
    MVFallingObject::Awake();
    _counter = engine::Ref<DestroyCounter>(sceneObject()->GetComponent<DestroyCounter>());
    for (const auto& d : triggerDetectors)
        if (TriggerDetector* detector = d.get())
            detector->OnEnter().AddListener(this, &AnimationCharacter::OnDetectTrigger);
}

void AnimationCharacter::Start() {
    MVFallingObject::Start();
    StartRoutine(CheckRoutine());
    MVWorldObject* head = MVRuntimeData::PlayerObject();
    engine::Rigidbody* headBody = head ? head->rb2d() : nullptr;
    // Takes over only the head's vertical speed, so the figure starts level with the chain's fall
    // and without sideways drift.
    if (headBody && rb2d()) rb2d()->set_velocity({0, headBody->velocity().y});
}

engine::Routine AnimationCharacter::CheckRoutine() {
    // A figure without a DestroyCounter leaves at once and is never counted out.
    while (_counter.get()) {
        if (MVWorldObject* head = MVRuntimeData::PlayerObject()) {
            const engine::Vector3 d = head->transform().position() - transform().position();
            // Measured from the figure to the head: with the head at y 100 and the figure at 116,
            // d.y is -16 and counts. A figure below the head is judged by x alone, to either side.
            if (d.y < -15 || std::fabs(d.x) > 20) _counter->IncrementCounter();
        }
        // One check adds at most one count, so a shorter interval also makes the counter run
        // faster.
        co_await engine::WaitForSeconds(counterProcessedInterval);
    }
}

void AnimationCharacter::OnDetectTrigger(engine::Collider*) {
    // Several detectors may fire before the figure is gone, and this keeps them from making a
    // second ragdoll.
    if (_alreadyConverted) return;
    if (!MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &transform())) return;
    if (!Convert()) return;
    // Set only after a ragdoll was made, so a touch off screen or without a template leaves the
    // figure ready for a later one.
    _alreadyConverted = true;
    MVGlobalUtility::Destroy(sceneObject());
}

engine::SceneObject* AnimationCharacter::Convert() {
    std::shared_ptr<engine::Template> source = peltoCharacter;
    // The debug ragdoll only when its switch is on and one is set.
    MVGameSettings* settings = MVGameSettings::main();
    const UserDebugSettings* debug = settings ? settings->debugSettings().get() : nullptr;
    if (debug && debug->useNewControlSystem() && debug->ragdollObject()) source = debug->ragdollObject();
    if (!source) return nullptr;
    // Turned only about z, never mirrored, with no parent.
    return engine::Instantiate(source, transform().position(), transform().rotation());
}

}  // namespace morvella
