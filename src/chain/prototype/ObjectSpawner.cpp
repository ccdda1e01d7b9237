/*
 * Spawns random templates on a timer near a moving body, and launches a falling object at the
 * player. TurnOn starts a coroutine that calls the SpawnRandom without arguments, which works out
 * a place from the target's position and velocity and hands it to the overload that makes the
 * copy. The target is looked up again for each spawn, so PlayerManager can switch it to a newer
 * character while the loop runs.
 */
#include "chain/prototype/ObjectSpawner.h"

#include "chain/prototype/PlayerManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::prototype {

void ObjectSpawner::Start() {
    if (_startWithRun) TurnOn();
}

void ObjectSpawner::TurnOn() {
    // Stopping first keeps a second TurnOn from leaving two loops spawning side by side.
    TurnOff();
    // The interval is copied into the coroutine, so a changed _spawnInterval counts only from the
    // next TurnOn.
    _running = StartRoutine(Spawning(_spawnInterval));
}

void ObjectSpawner::TurnOff() {
    if (_running) StopRoutine(_running);
    _running = {};
}

engine::Routine ObjectSpawner::Spawning(float interval) {
    for (;;) {
        SpawnRandom();
        co_await engine::WaitForSeconds(interval);
    }
}

void ObjectSpawner::SpawnRandom() {
    engine::Rigidbody* target = _targetRb2d.get();
    if (!target) return;
    const engine::Vector2 v = target->velocity();
    const engine::Vector3 q = target->transform().position();
    // With the target at (0, 0) moving at (3, -5), x lies between -3 and 3 and y is 2 * -5 - 10 =
    // -20; a faster fall puts the copy further below.
    SpawnRandom({q.x + engine::Random::Range(-v.x, v.x), q.y + 2 * v.y - 10, q.z}, {0, 0});
}

void ObjectSpawner::SpawnRandom(engine::Vector3 position, engine::Vector2 velocity) {
    if (_spawnedObjects.empty()) return;
    const auto& tpl = _spawnedObjects[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(_spawnedObjects.size())))];
    if (!tpl) return;
    engine::SceneObject* copy = engine::Instantiate(tpl, position, 0);
    if (!copy) return;
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) body->set_velocity(velocity);
}

void ObjectSpawner::Reflect(engine::Reflector& r) {
    r("targetRb2d", _targetRb2d)("spawnedObjects", _spawnedObjects)("startWithRun", _startWithRun);
    r("spawnInterval", _spawnInterval);
}

void FallingObject::OnActivate() {
    PlayerManager* manager = PlayerManager::instance();
    engine::SceneObject* player = manager ? manager->playerObject() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    if (!player || !camera) return;
    const engine::Vector3 p = player->transform().position();
    const engine::Vector3 at{p.x + engine::Random::Range(-10.0f, 10.0f),
                             p.y - (camera->orthographicSize() / camera->aspect() + 3), p.z};
    transform().set_position(at);
    if (auto* body = sceneObject()->GetComponent<engine::Rigidbody>()) {
        body->set_position({at.x, at.y});
        // The offset is not normalised, so the push grows with distance: starting 4 to the left
        // and 13 below the player gives a force of (120, 390).
        const engine::Vector3 d = (p - at) * 30.0f;
        body->AddForce({d.x, d.y}, engine::ForceMode::Force);
    }
}

void FallingObject::Reflect(engine::Reflector& r) {
    r("fallenPower", _fallenPower);
}

MV_REGISTER_COMPONENT(ObjectSpawner);
MV_REGISTER_COMPONENT(FallingObject);
MV_REGISTER_METHOD(FallingObject, OnActivate);

}  // namespace morvella::prototype
