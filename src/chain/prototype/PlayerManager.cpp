/*
 * Keeps the list of joined characters and points the cursor, trackers, background and spawner at
 * the newest one. Start seeds the list, and each later join arrives through OnConnectCharacter,
 * which switches the player object, pushes the newcomer and turns the chain's length into a level
 * from 0 to 1 for camera and cursor. SetPlayerObject alone changes the player without adding to
 * the list. The collaborators are optional, and an unset one is skipped.
 */
#include "chain/prototype/PlayerManager.h"

#include <algorithm>

#include "chain/prototype/DraggingCursor.h"
#include "chain/prototype/FallingCharacter.h"
#include "chain/prototype/ObjectSpawner.h"
#include "chain/prototype/PositionTracker.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/BackgroundScroller.h"
#include "stage/CameraAdjuster.h"

namespace morvella::prototype {

engine::Rigidbody* PlayerManager::playerObjectRb2d() const {
    engine::SceneObject* o = _playerObject.get();
    return o ? o->GetComponent<engine::Rigidbody>() : nullptr;
}

// Only the list is seeded here; the collaborators keep the targets they already have until
// SetPlayerObject runs.
void PlayerManager::Start() {
    if (engine::SceneObject* o = _playerObject.get())
        if (auto* c = o->GetComponent<FallingCharacter>()) _characters.emplace_back(c);
}

void PlayerManager::SetPlayerObject(engine::SceneObject* obj) {
    // A null object leaves the current player and all targets as they are instead of clearing
    // them.
    if (!obj) return;
    _playerObject.Reset(obj);
    // An object without a body still becomes the player; the spawner then has no target and its
    // timed spawns do nothing.
    engine::Rigidbody* body = obj->GetComponent<engine::Rigidbody>();
    if (DraggingCursor* c = _cursor.get()) c->set_draggedRb2d(body);
    if (PositionTracker* t = _trackerForCamera.get()) t->set_target(&obj->transform());
    if (PositionTracker* t = _trackerForSideWall.get()) t->set_target(&obj->transform());
    if (BackgroundScroller* s = _backgroundScroller.get()) s->set_target(&obj->transform());
    if (ObjectSpawner* s = _objectSpawner.get()) s->set_targetRb2d(body);
}

void PlayerManager::OnConnectCharacter(FallingCharacter* character) {
    if (!character) return;
    SetPlayerObject(character->sceneObject());
    // Has to be read before the append, because back() would then be the newcomer itself.
    FallingCharacter* previous = _characters.empty() ? nullptr : _characters.back().get();
    _characters.emplace_back(character);
    // Carries the chain's motion over to the newcomer: a previous velocity of (0, -6) at scale 2
    // gives an impulse of (0, -12).
    if (previous && previous->rb2d() && character->rb2d())
        character->rb2d()->AddForce(previous->rb2d()->velocity() * _addingForceScaleAtConnected,
                                    engine::ForceMode::Impulse);
    character->TurnOffTrail();
    const float span = static_cast<float>(_maxConnectionNum - _minConnectionNum);
    // The count already includes the newcomer. With limits 0 and 20, two characters give 2 / 20 =
    // 0.1, and from 20 on the level stays at 1. Equal limits give 0, which avoids a division by
    // zero.
    const float t =
        span == 0 ? 0
                  : std::clamp((static_cast<float>(ConnectedCount()) - _minConnectionNum) / span, 0.0f, 1.0f);
    if (_adjustCameraSize)
        if (CameraAdjuster* a = _cameraAdjuster.get()) a->ChangeZoomLevel(t, 2);
    if (DraggingCursor* c = _cursor.get()) c->ChangeDraggingPower(t);
}

void PlayerManager::SetTrackersEnable(bool enabled) {
    if (PositionTracker* t = _trackerForCamera.get()) t->set_enabled(enabled);
    if (PositionTracker* t = _trackerForSideWall.get()) t->set_enabled(enabled);
}

// The trackers are left alone, as they have their own switch in SetTrackersEnable.
void PlayerManager::TurnOffPlayerRelateds() {
    if (BackgroundScroller* s = _backgroundScroller.get()) s->set_enabled(false);
    if (ObjectSpawner* s = _objectSpawner.get()) s->TurnOff();
}

bool PlayerManager::IsConnectedCharacter(const FallingCharacter* character) const {
    return std::any_of(_characters.begin(), _characters.end(),
                       [character](const auto& c) { return c == character; });
}

void PlayerManager::Reflect(engine::Reflector& r) {
    r("playerObject", _playerObject)("cursor", _cursor)("backgroundScroller", _backgroundScroller);
    r("objectSpawner", _objectSpawner)("trackerForCamera", _trackerForCamera)("trackerForSideWall",
                                                                              _trackerForSideWall);
    r("cameraAdjuster", _cameraAdjuster)("minConnectionNum", _minConnectionNum)("maxConnectionNum",
                                                                                _maxConnectionNum);
    r("addingForceScaleAtConnected", _addingForceScaleAtConnected)("adjustCameraSize", _adjustCameraSize);
}

MV_REGISTER_COMPONENT(PlayerManager);

}  // namespace morvella::prototype
