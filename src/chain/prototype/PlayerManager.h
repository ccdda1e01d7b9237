#pragma once
// The prototype's player manager: the newest joined character is the player object, dragged
// by the cursor, followed by the camera and the side walls, scrolled after by the background
// and targeted by the spawner; the camera zooms out as the chain grows.

#include <vector>

#include "core/singletons/MonoSingleton.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace morvella {
class BackgroundScroller;
class CameraAdjuster;
}  // namespace morvella

namespace morvella::prototype {

class DraggingCursor;
class FallingCharacter;
class ObjectSpawner;
class PositionTracker;

class PlayerManager : public MonoSingleton<PlayerManager> {
public:
    engine::SceneObject* playerObject() const { return _playerObject.get(); }
    engine::Rigidbody* playerObjectRb2d() const;
    const std::vector<engine::Ref<FallingCharacter>>& characters() const { return _characters; }

    void SetPlayerObject(engine::SceneObject* obj);
    void OnChangePlayer(engine::SceneObject* obj) { SetPlayerObject(obj); }
    void OnConnectCharacter(FallingCharacter* character);
    void SetTrackersEnable(bool enabled);
    void TurnOffPlayerRelateds();
    bool IsConnectedCharacter(const FallingCharacter* character) const;
    int ConnectedCount() const { return static_cast<int>(_characters.size()); }
    void ChangeCharactersGravityScale(float minGravityScale, float maxGravityScale) {}

    void Reflect(engine::Reflector& r) override;

protected:
    void AwakeSingleton() override {}
    /// The initial player object's character is the first of the chain.
    void Start() override;

private:
    engine::Ref<engine::SceneObject> _playerObject;
    engine::Ref<DraggingCursor> _cursor;
    engine::Ref<BackgroundScroller> _backgroundScroller;
    engine::Ref<ObjectSpawner> _objectSpawner;
    engine::Ref<PositionTracker> _trackerForCamera;
    engine::Ref<PositionTracker> _trackerForSideWall;
    engine::Ref<CameraAdjuster> _cameraAdjuster;
    int _minConnectionNum = 0;
    int _maxConnectionNum = 20;
    float _addingForceScaleAtConnected = 2;
    bool _adjustCameraSize = false;
    std::vector<engine::Ref<FallingCharacter>> _characters;
};

}  // namespace morvella::prototype
