/*
 * Hoop turns contacts from its detectors into two events, one for passing through and one for
 * touching a solid part. HoopAccelerator and HoopEffecter sit on the same scene object, fetch
 * those events from the hoop in Start and react to them without knowing the detectors. A touch
 * also destroys the hoop, while a passage leaves it in place for other characters.
 */
#include "stage/objects/Hoops.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "core/particles/BaseParticleSystemProvider.h"
#include "core/particles/Particle2DUtility.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Levels::Hoops::Impls {

void Hoop::Reflect(engine::Reflector& r) {
    BaseHoop::Reflect(r);
    r("triggerDetector", triggerDetector)("collisionDetectors", collisionDetectors);
}

// Several solid parts may each have a detector, and all of them lead to the same handler. Empty
// references are skipped, so a hoop without an opening detector can still be hit.
void Hoop::Awake() {
    BaseHoop::Awake();
    if (PeltoCharacterTriggerDetector* d = triggerDetector.get())
        MVUtility::AddEventListener(d->OnEnter(), this, &Hoop::Event_OnThrough);
    for (const auto& c : collisionDetectors)
        if (PeltoCharacterCollisionDetector* d = c.get())
            MVUtility::AddEventListener(d->OnEnter(), this, &Hoop::Event_OnCollision);
}

// Each character is announced once, however often it enters the opening again. The set holds bare
// addresses that are only compared, never followed, so it keeps no character alive.
void Hoop::Event_OnThrough(engine::SceneObject*, PeltoCharacter* character) {
    if (detectedSet.contains(character)) return;
    throughEvent.Invoke(character);
    detectedSet.insert(character);
}

void Hoop::Event_OnCollision(const engine::Collision&, PeltoCharacter* character) {
    // Listeners run before the destroy is requested, because HoopEffecter still reads the
    // positions of the hoop's ends to place its particles.
    collisionEvent.Invoke(character);
    MVGlobalUtility::Destroy(sceneObject());
}

}  // namespace morvella::Levels::Hoops::Impls

namespace morvella::Levels::Hoops {

void HoopAccelerator::Reflect(engine::Reflector& r) {
    r("acceleration", acceleration)("forceMode", forceMode);
}

// A missing hoop, or one whose through event is null as in BaseHoop, leaves the accelerator idle.
void HoopAccelerator::Start() {
    auto* hoop = sceneObject()->GetComponent<Bases::BaseHoop>();
    if (Bases::BaseHoop::CharacterEvent* through = hoop ? hoop->GetThroughObservable() : nullptr)
        MVUtility::AddEventListener(through, this, &HoopAccelerator::Event_OnThrough);
}

void HoopAccelerator::Event_OnThrough(PeltoCharacter* character) {
    if (!character) return;
    character->IterateRb2ds([this](engine::Rigidbody& body) {
        // Subtracting the current vertical speed makes the push depend on how the body already
        // moves. With acceleration 100, a body falling at 20 gets -100 + 20 = -80, and one rising
        // at 5 gets -105. The horizontal part is zero, so sideways motion is not pushed. Each body
        // of the character gets its own value.
        body.AddForce({0, -acceleration - body.velocity().y}, forceMode);
    });
}

void HoopEffecter::Reflect(engine::Reflector& r) {
    r("CollisionEffectParams", CollisionEffectParams)("ThroughEffectParams", ThroughEffectParams);
    r("HoopLeft", HoopLeft)("HoopRight", HoopRight);
}

void HoopEffecter::Start() {
    auto* hoop = sceneObject()->GetComponent<Bases::BaseHoop>();
    if (!hoop) return;
    MVUtility::AddEventListener(hoop->GetThroughObservable(), this, &HoopEffecter::Event_OnThrough);
    MVUtility::AddEventListener(hoop->GetCollisionObservable(), this, &HoopEffecter::Event_OnCollision);
}

// Particles need the parameters, the default particle system and both ends; if one is absent the
// spray is skipped and the hoop's other reactions go on. An effect can therefore be turned off by
// leaving its parameters empty.
void HoopEffecter::Emit(const std::shared_ptr<BaseParticleParamsObject>& params) {
    const ParticleParams* p = params ? params->GetParams() : nullptr;
    BaseParticleSystemProvider* provider = BaseParticleSystemProvider::Instance();
    engine::ParticleSystem* system = provider ? provider->GetDefault() : nullptr;
    if (!p || !system || !HoopLeft.get() || !HoopRight.get()) return;
    Particle2DUtility::EmitParticlesAlongLine(system, *p, HoopLeft->position(), HoopRight->position(), 0,
                                              Density);
}

}  // namespace morvella::Levels::Hoops

namespace morvella::Levels {

void AccelerationHoop::Reflect(engine::Reflector& r) {
    MVFallingObject::Reflect(r);
    r("triggerDetector", triggerDetector)("collisionDetectors", collisionDetectors);
    r("CollisionEffectParams", CollisionEffectParams);
}

}  // namespace morvella::Levels

namespace morvella {

using Levels::AccelerationHoop;
using Levels::Hoops::HoopAccelerator;
using Levels::Hoops::HoopEffecter;
using Levels::Hoops::Impls::Hoop;
// The classes live in nested namespaces, so the using declarations above must come first for the
// bare names to resolve here.
MV_REGISTER_COMPONENT(Hoop);
MV_REGISTER_COMPONENT(HoopAccelerator);
MV_REGISTER_COMPONENT(HoopEffecter);
MV_REGISTER_COMPONENT(AccelerationHoop);

}  // namespace morvella
