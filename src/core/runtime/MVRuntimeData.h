#pragma once
// The state of the stage being played, for the whole process and never saved: the chain's
// head, its speed and length, the characters swallowed, and the permission flags through
// which the game states switch the chain, camera, level objects and sounds without knowing
// them. Initialize() resets it at every stage start; between stages it keeps its values, and
// every engine's end puts all of it back as at process start.
// The flags are plain statics: reading one is a load.

#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVWorldObject;

class MVRuntimeData {
public:
    /// Every field back to its value at a stage start; BestScore and SpeedLineAngle keep theirs.
    static void Initialize();

    static int BestScore() { return _bestScore; }
    static void set_BestScore(int value) { _bestScore = value; }

    /// The chain's head, null once its object has been freed. T is MVWorldObject for game
    /// code (the template only lets this header name it before it is defined).
    template <class T = MVWorldObject>
    static T* PlayerObject() {
        return dynamic_cast<T*>(_playerObject.get());
    }
    /// A null or destroyed value, or the object already held, is ignored; a new head is
    /// stored and OnChangePlayer raised.
    static void set_PlayerObject(engine::Component* value);

    static engine::Vector2 CurrentSpeed() { return _currentSpeed; }
    /// Also raises MaxSpeed to the new magnitude when that is larger.
    static void set_CurrentSpeed(engine::Vector2 value);
    /// The largest magnitude CurrentSpeed had since the reset.
    static float MaxSpeed() { return _maxSpeed; }

    static int ConnectionCount() { return _connectionCount; }
    static void set_ConnectionCount(int value) { _connectionCount = value; }
    static int NumIntoTheMouth() { return _numIntoTheMouth; }
    static void set_NumIntoTheMouth(int value) { _numIntoTheMouth = value; }

    static bool CanStartGame() { return _canStartGame; }
    static void set_CanStartGame(bool value) { _canStartGame = value; }
    static bool IsChangedCameraSizeAtConnection() { return _isChangedCameraSizeAtConnection; }
    static void set_IsChangedCameraSizeAtConnection(bool value) { _isChangedCameraSizeAtConnection = value; }
    static bool IsTrackingCameraToPlayer() { return _isTrackingCameraToPlayer; }
    static void set_IsTrackingCameraToPlayer(bool value) { _isTrackingCameraToPlayer = value; }
    static bool CanControlPlayer() { return _canControlPlayer; }
    static void set_CanControlPlayer(bool value) { _canControlPlayer = value; }
    static bool CanConnectCharacter() { return _canConnectCharacter; }
    static void set_CanConnectCharacter(bool value) { _canConnectCharacter = value; }
    static bool CanDisconnectCharacters() { return _canDisconnectCharacters; }
    static void set_CanDisconnectCharacters(bool value) { _canDisconnectCharacters = value; }
    static bool CanCountPassedThroat() { return _canCountPassedThroat; }
    static void set_CanCountPassedThroat(bool value) { _canCountPassedThroat = value; }
    static bool CanGetItem() { return _canGetItem; }
    static void set_CanGetItem(bool value) { _canGetItem = value; }
    static bool CanActivateObject() { return _canActivateObject; }
    static void set_CanActivateObject(bool value) { _canActivateObject = value; }
    static bool CanPlayCharacterSE() { return _canPlayCharacterSE; }
    static void set_CanPlayCharacterSE(bool value) { _canPlayCharacterSE = value; }
    static float CharacterSEVolume() { return _characterSEVolume; }
    static void set_CharacterSEVolume(float value) { _characterSEVolume = value; }
    static bool CanPlaySEAtFallingUp() { return _canPlaySEAtFallingUp; }
    static void set_CanPlaySEAtFallingUp(bool value) { _canPlaySEAtFallingUp = value; }
    static bool CanPlaySEAtFallingDown() { return _canPlaySEAtFallingDown; }
    static void set_CanPlaySEAtFallingDown(bool value) { _canPlaySEAtFallingDown = value; }
    static bool CanPlaySEAttach() { return _canPlaySEAtAttach; }
    static void set_CanPlaySEAttach(bool value) { _canPlaySEAtAttach = value; }
    static bool CanPlaySEAtInMouth() { return _canPlaySEAtInMouth; }
    static void set_CanPlaySEAtInMouth(bool value) { _canPlaySEAtInMouth = value; }
    static bool CanPlaySEAtMissMouth() { return _canPlaySEAtMissMouth; }
    static void set_CanPlaySEAtMissMouth(bool value) { _canPlaySEAtMissMouth = value; }
    static bool CanAdjustPosition() { return _canAdjustPosition; }
    static void set_CanAdjustPosition(bool value) { _canAdjustPosition = value; }
    static bool CanAdjustFallingVelocity() { return _canAdjustFallingVelocity; }
    static void set_CanAdjustFallingVelocity(bool value) { _canAdjustFallingVelocity = value; }
    static bool CanChangeUnderside() { return _canChangeUnderside; }
    static void set_CanChangeUnderside(bool value) { _canChangeUnderside = value; }
    static bool CanAdjustTailCharacter() { return _canAdjustTailCharacter; }
    static void set_CanAdjustTailCharacter(bool value) { _canAdjustTailCharacter = value; }
    static bool CanShowSpeedLine() { return _canShowSpeedLine; }
    static void set_CanShowSpeedLine(bool value) { _canShowSpeedLine = value; }
    static float SpeedLineAngle() { return _speedLineAngle; }
    static void set_SpeedLineAngle(float value) { _speedLineAngle = value; }

private:
    static constexpr int kInitialBestScore = 1000;
    static inline int _bestScore = kInitialBestScore;
    static inline engine::Ref<engine::Component> _playerObject;
    static inline engine::Vector2 _currentSpeed{};
    static inline float _maxSpeed = 0;
    static inline int _connectionCount = 0;
    static inline int _numIntoTheMouth = 0;
    static inline bool _canStartGame = false;
    static inline bool _isChangedCameraSizeAtConnection = false;
    static inline bool _isTrackingCameraToPlayer = false;
    static inline bool _canControlPlayer = false;
    static inline bool _canConnectCharacter = false;
    static inline bool _canDisconnectCharacters = false;
    static inline bool _canCountPassedThroat = false;
    static inline bool _canGetItem = false;
    static inline bool _canActivateObject = false;
    static inline bool _canPlayCharacterSE = false;
    static inline float _characterSEVolume = 1;
    static inline bool _canPlaySEAtFallingUp = true;
    static inline bool _canPlaySEAtFallingDown = true;
    static inline bool _canPlaySEAtAttach = true;
    static inline bool _canPlaySEAtInMouth = true;
    static inline bool _canPlaySEAtMissMouth = true;
    static inline bool _canAdjustPosition = false;
    static inline bool _canAdjustFallingVelocity = false;
    static inline bool _canChangeUnderside = false;
    static inline bool _canAdjustTailCharacter = false;
    static inline bool _canShowSpeedLine = false;
    static inline float _speedLineAngle = 0;
    static inline const bool _processReset = engine::ProcessState::Register("run data", [] {
        Initialize();
        _bestScore = kInitialBestScore;
        _speedLineAngle = 0;
    });
};

}  // namespace morvella
