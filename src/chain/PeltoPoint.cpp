/*
 * Joins two characters by a hinge when their points touch, and takes such joints apart again. A
 * touch enters through connect, where checkConnection may refuse it; the touched character's state
 * then decides which points are linked, and the manager is told last. Both points of a link record
 * each other and the same hinge, so the records are set and cleared in pairs. Joining also moves
 * the characters' states, while Disconnect leaves them as they are.
 */
#include "chain/PeltoPoint.h"

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

using State = PeltoCharacter::State;

/// Lets go of a joint at once; the component itself goes at the end of the frame.
void DestroyJoint(engine::HingeJoint* joint) {
    if (!joint) return;
    joint->set_enabled(false);
    engine::Destroy(joint);
}

}  // namespace

void PeltoPoint::connect(PeltoPoint* sp) {
    if (!checkConnection(sp)) return;
    PeltoCharacter* self = owner();
    PeltoCharacter* touched = sp->owner();
    // The touched state tells how many links that character has. Starting from a Master M, A joins
    // M and both become SingleConnection; B then joins A, which makes A DoubleConnection and B the
    // new end. A touch on A after that is an insertion.
    switch (touched->state()) {
        case State::Master:
            self->SetState(State::SingleConnection);
            touched->SetState(State::SingleConnection);
            connectPeltoPoint(sp);
            break;
        case State::SingleConnection: {
            PeltoPoint* used = sp;
            // A point holds one link, so an occupied one is swapped for the touched character's
            // free point nearest to this one. The search comes before the state changes, so
            // failing here leaves both characters untouched.
            if (sp->IsConnected()) used = touched->FindNearestDisconnectedPeltoPoint(transform().position());
            if (!used) return;
            self->SetState(State::SingleConnection);
            touched->SetState(State::DoubleConnection);
            connectPeltoPoint(used);
            break;
        }
        case State::DoubleConnection: {
            // The link to cut is the touched character's connected one closest to this point,
            // which need not be the point that was touched.
            PeltoPoint* p = touched->FindNearestConnectedPeltoPoint(transform().position());
            if (!p) return;
            // The newcomer needs a second free point for the far side; without one nothing
            // is cut, so the chain stays whole and the newcomer stays free.
            PeltoPoint* second = nullptr;
            for (const auto& ref : self->points()) {
                PeltoPoint* candidate = ref.get();
                if (!candidate || candidate == this || candidate->IsConnected()) continue;
                const engine::Vector3 d = candidate->transform().position() - transform().position();
                // Squared distances order the candidates just as real ones do, without a square
                // root. The strict comparison below keeps the earlier point on a tie.
                const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
                if (!second) {
                    second = candidate;
                    continue;
                }
                const engine::Vector3 b = second->transform().position() - transform().position();
                if (distance < b.x * b.x + b.y * b.y + b.z * b.z) second = candidate;
            }
            if (!second) {
                log.Warning("未接続の一番近いPeltoPointが見つかりません。");
                return;
            }
            // The far point has to be read before ClearLink wipes it from p. With A linked to B
            // and a newcomer N touching B, the A-B hinge goes and N is linked to both: A and B
            // each lose one link and gain one, so only N's state changes.
            PeltoPoint* f = p->ConnectedPeltoPoint();
            DestroyJoint(p->ConnectedHingeJoint());
            p->ClearLink();
            if (f) f->ClearLink();
            self->SetState(State::DoubleConnection);
            connectPeltoPoint(p);
            second->connectPeltoPoint(f);
            break;
        }
        case State::Free:
        case State::Disconnected:
            return;
    }
    if (MorvellaManager* manager = MorvellaManager::instance()) {
        manager->AddPeltoCharacter(self);
        manager->OnConnectPeltoPoints();
    }
    self->RemoveOrnaments();
}

// The order matters because the last test can destroy this point: it is reached only for a free
// character touching another that is not Free.
bool PeltoPoint::checkConnection(PeltoPoint* sp) {
    if (!sp) return false;
    if (!MVRuntimeData::CanConnectCharacter()) return false;
    PeltoCharacter* self = owner();
    PeltoCharacter* touched = sp->owner();
    // A character that has joined is no longer Free, so a later touch by another of its points is
    // refused here.
    if (!self || self->state() != State::Free) return false;
    // Two free characters never join by touch. A Disconnected one gets past this test and is
    // turned away by the switch in connect.
    if (!touched || touched->state() == State::Free) return false;
    if (self == touched) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        // Without a camera there is no view to be outside of: the point is kept.
        log.Warning("PeltoPoint '{}': no main camera, the touch is ignored", sceneObject()->name());
        return false;
    }
    if (!MVUtility::IsInsideCameraArea(camera, &transform())) {
        // Only the point goes, not its character, whose list entry then reads null; this is why
        // loops over the points test each entry.
        engine::Destroy(sceneObject());
        return false;
    }
    return true;
}

void PeltoPoint::connectPeltoPoint(PeltoPoint* other) {
    // A link always has its joint: with a body missing on either side nothing is made.
    if (!other || !rb2d() || !other->rb2d()) return;
    engine::HingeJoint* joint = MVUtility::ConnectRigidbody2D(rb2d(), _connectionPoint, other->rb2d());
    Link(other, joint);
}

void PeltoPoint::Disconnect() {
    if (!IsConnected()) return;
    DestroyJoint(_connectedHingeJoint.get());
    // The partner is cleared while this side still knows it; otherwise it would go on counting as
    // connected after the hinge is gone.
    if (PeltoPoint* other = _connectedPeltoPoint.get()) other->ClearLink();
    ClearLink();
}

void PeltoPoint::connectToMasterAndFree(PeltoPoint* sp) {
    if (!sp || !sp->owner()) return;
    const State touched = sp->owner()->state();
    // Unlike connect, this accepts a Free partner, so two unattached characters can be linked.
    if (touched != State::Free && touched != State::Master) return;
    if (PeltoCharacter* self = owner()) self->SetState(State::SingleConnection);
    sp->owner()->SetState(State::SingleConnection);
    connectPeltoPoint(sp);
}

void PeltoPoint::OnTriggerEnter(engine::Collider* other) {
    // A collider without a point gives null, which checkConnection refuses.
    PeltoPoint* sp = other ? other->sceneObject()->GetComponent<PeltoPoint>() : nullptr;
    connect(sp);
}

void PeltoPoint::Reflect(engine::Reflector& r) {
    r("filter", _filter)("connectionPoint", _connectionPoint)("rb2d", _rb2d)("owner", _owner);
    r("connected", _connected)("connectedPeltoPoint", _connectedPeltoPoint)("connectedHingeJoint",
                                                                            _connectedHingeJoint);
}

void PeltoPoint::OnAfterDeserialize() {
    if (!_rb2d) _rb2d.Reset(sceneObject()->GetComponentInParent<engine::Rigidbody>());
}

void PeltoPoint::Link(PeltoPoint* other, engine::HingeJoint* joint) {
    _connected.Reset(other->owner());
    other->_connected.Reset(owner());
    _connectedPeltoPoint.Reset(other);
    other->_connectedPeltoPoint.Reset(this);
    _connectedHingeJoint.Reset(joint);
    other->_connectedHingeJoint.Reset(joint);
}

void PeltoPoint::ClearLink() {
    _connected.Reset();
    _connectedPeltoPoint.Reset();
    _connectedHingeJoint.Reset();
}

MV_REGISTER_COMPONENT(PeltoPoint);

}  // namespace morvella
