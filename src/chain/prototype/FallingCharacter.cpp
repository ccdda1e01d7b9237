/*
 * Lets a falling character pass the master role to the one it joins and reports that join to the
 * player manager. The manager then reads both bodies through rb2d() and calls TurnOffTrail on the
 * newcomer, so Awake must have cached the bodies before a join, or the newcomer gets no push.
 */
#include "chain/prototype/FallingCharacter.h"

#include "chain/prototype/ConnectionPoint.h"
#include "chain/prototype/PlayerManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::prototype {

void FallingCharacter::Awake() {
    _rb2d.Reset(sceneObject()->GetComponent<engine::Rigidbody>());
}

void FallingCharacter::TurnOffTrail() {
    if (engine::TrailRenderer* t = _trail.get()) t->set_enabled(false);
}

void FallingCharacter::Reflect(engine::Reflector& r) {
    r("trail", _trail);
}

void ConnectableCharacter::OnConnect(ConnectableCharacter* connected) {
    if (!connected) return;
    // Only this character is marked connected; the other becomes master and keeps its own
    // connected flag as it was.
    _isConnected = true;
    _isMaster = false;
    connected->_isMaster = true;
    if (PlayerManager* manager = PlayerManager::instance()) manager->OnConnectCharacter(connected);
}

void ConnectableCharacter::ChangeGravityScale(float gravityScale) {
    // Works on the reflected list, not on the body cached in Awake; empty references are skipped.
    for (const auto& body : _rb2ds)
        if (engine::Rigidbody* b = body.get()) b->set_gravityScale(gravityScale);
}

void ConnectableCharacter::Reflect(engine::Reflector& r) {
    FallingCharacter::Reflect(r);
    r("isMaster", _isMaster)("isConnected", _isConnected)("connectionPoints", _connectionPoints)("rb2ds",
                                                                                                 _rb2ds);
}

MV_REGISTER_COMPONENT(FallingCharacter);
MV_REGISTER_COMPONENT(ConnectableCharacter);
MV_REGISTER_METHOD(ConnectableCharacter, OnConnect);

}  // namespace morvella::prototype
