#pragma once
// The prototype's spawner: from its switch-on, once at once and then every interval of game
// time, a random template appears below the target body, spread by its sideways speed; and
// the falling object launched at the player from below the view.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class Template;
}  // namespace engine

namespace morvella::prototype {

class ObjectSpawner : public engine::Component {
public:
    engine::Rigidbody* targetRb2d() const { return _targetRb2d.get(); }
    void set_targetRb2d(engine::Rigidbody* body) { _targetRb2d.Reset(body); }
    void set_spawnedObjects(std::vector<std::shared_ptr<engine::Template>> templates) {
        _spawnedObjects = std::move(templates);
    }
    bool isRunning() const { return _running.IsRunning(); }

    void TurnOn();
    void TurnOff();
    void SpawnRandom();
    void SpawnRandom(engine::Vector3 position, engine::Vector2 velocity);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Spawning(float interval);

    engine::Ref<engine::Rigidbody> _targetRb2d;
    std::vector<std::shared_ptr<engine::Template>> _spawnedObjects;
    bool _startWithRun = false;
    float _spawnInterval = 0.5f;
    engine::RoutineHandle _running;
};

class FallingObject : public engine::Component {
public:
    /// The launch, bound in the scene: below the view near the player, pushed at it.
    void OnActivate();

    void Reflect(engine::Reflector& r) override;

private:
    // Nothing reads it.
    float _fallenPower = 100;
};

}  // namespace morvella::prototype
