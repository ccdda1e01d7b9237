/*
 * Turns the chain's length into a downward target speed and pushes the head towards it in the
 * physics step. Start and the connection events refresh the permanent part through
 * ApplyParameters; FixedUpdate adds the temporary part, which is set from outside, and corrects
 * the body's y velocity.
 */
#include "chain/MVVelocityAdjuster.h"

#include <memory>

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MorvellaManager* MVVelocityAdjuster::sbm() const {
    return _sbm.get();
}
void MVVelocityAdjuster::set_sbm(MorvellaManager* manager) {
    _sbm.Reset(manager);
}

void MVVelocityAdjuster::ApplyParameters(int) {
    const std::shared_ptr<MVWorldSettings> world = MVWorldSettings::Current();
    if (!world) return;
    const float n = static_cast<float>(MVRuntimeData::ConnectionCount());
    // The curve's value is a downward speed, so it is negated: a mapped 6 gives y = -6.
    _permanentVelocity.y = -world->connection2TargetVelocityCurve().Map(n);
    MVRuntimeData::set_CurrentSpeed(_permanentVelocity);
}

void MVVelocityAdjuster::OnConnectCharacter(PeltoCharacter*) {
    ApplyParameters(MVRuntimeData::ConnectionCount());
}

void MVVelocityAdjuster::OnDisconnectCharacter(PeltoCharacter*) {
    ApplyParameters(MVRuntimeData::ConnectionCount());
}

void MVVelocityAdjuster::Start() {
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &MVVelocityAdjuster::OnConnectCharacter);
    MVUtility::AddEventListener(MVRuntimeEvents::OnDisconnectCharacter(), this,
                                &MVVelocityAdjuster::OnDisconnectCharacter);
    // Without this first call the permanent velocity would keep its reflected or zero value until
    // a connection event arrived.
    ApplyParameters(MVRuntimeData::ConnectionCount());
}

void MVVelocityAdjuster::FixedUpdate() {
    if (!MVRuntimeData::CanAdjustFallingVelocity()) return;
    if (_applyTarget != ApplyBodyTarget::HeadCharacter) return;
    const MorvellaManager* sbm = _sbm.get();
    // Looked up afresh each step, so the impulse follows whichever character is the underside now.
    const PeltoCharacter* head = sbm ? sbm->Underside() : nullptr;
    if (!head) return;
    // `rb2d` is preferred and `myRb2d` is the fallback; with neither, the step does nothing.
    engine::Rigidbody* body = head->rb2d() ? head->rb2d() : head->myRb2d();
    if (!body) return;
    const float target = (_permanentVelocity + _temporaryVelocity).y;
    // With permanent y -6, temporary y -4 and the body at -7, the target is -10 and the impulse
    // -3. A body at -12 gets +2, so falling too fast is braked as well.
    body->AddForce({0, target - body->velocity().y}, engine::ForceMode::Impulse);
}

void MVVelocityAdjuster::Reflect(engine::Reflector& r) {
    r("_sbm", _sbm)("_applyTarget", _applyTarget);
    r("_permanentVelocity", _permanentVelocity)("_temporaryVelocity", _temporaryVelocity);
}

MV_REGISTER_COMPONENT(MVVelocityAdjuster);

}  // namespace morvella
