/*
 * Resets the stage state and holds the two setters that do more than store a value: one announces
 * a new head, the other keeps the running top speed.
 */
#include "core/runtime/MVRuntimeData.h"

#include "core/runtime/MVRuntimeEvents.h"

namespace morvella {

void MVRuntimeData::Initialize() {
    // Cleared directly rather than through the setter, so OnChangePlayer is not raised; the next
    // head set is then always a change, even if it is the same object.
    _playerObject.Reset();
    _currentSpeed = {};
    _maxSpeed = 0;
    _connectionCount = 0;
    _numIntoTheMouth = 0;
    _canStartGame = false;
    _isChangedCameraSizeAtConnection = false;
    _isTrackingCameraToPlayer = false;
    _canControlPlayer = false;
    _canConnectCharacter = false;
    _canDisconnectCharacters = false;
    _canCountPassedThroat = false;
    _canGetItem = false;
    _canActivateObject = false;
    _canPlayCharacterSE = false;
    _characterSEVolume = 1;
    _canPlaySEAtFallingUp = true;
    _canPlaySEAtFallingDown = true;
    _canPlaySEAtAttach = true;
    _canPlaySEAtInMouth = true;
    _canPlaySEAtMissMouth = true;
    _canAdjustPosition = false;
    _canAdjustFallingVelocity = false;
    _canChangeUnderside = false;
    _canAdjustTailCharacter = false;
    _canShowSpeedLine = false;
}

void MVRuntimeData::set_PlayerObject(engine::Component* value) {
    engine::Ref<engine::Component> next(value);
    if (!next || next == _playerObject) return;
    _playerObject = next;
    // Raised after the store, so listeners that read PlayerObject() get the new head.
    MVRuntimeEvents::OnChangePlayer().Invoke();
}

void MVRuntimeData::set_CurrentSpeed(engine::Vector2 value) {
    _currentSpeed = value;
    const float magnitude = value.magnitude();
    // With a maximum of 4, a speed of (3, 4) has magnitude 5 and raises it to 5; a later (0, 0)
    // leaves it there.
    if (magnitude > _maxSpeed) _maxSpeed = magnitude;
}

}  // namespace morvella
