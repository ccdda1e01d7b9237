/*
 * The spawn points and the mouse presses both go through Spawn, which instantiates the template
 * and then tints the copy if asked. Spawn is public and returns the new object, so other code can
 * place copies the same way.
 */
#include "devtools/ConnectionTester.h"

#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/MVGameObjectImageModule.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ConnectionTester);

void ConnectionTester::Reflect(engine::Reflector& r) {
    r("_mvObj", _mvObj)("_useRandomColor", _useRandomColor)("_spawnPoints", _spawnPoints);
}

void ConnectionTester::Start() {
    for (const engine::Vector3& point : _spawnPoints) Spawn(point);
}

void ConnectionTester::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // The ray's origin is used as it stands, with no hit test or move along the ray, so the copy's
    // depth is whatever the camera gives that origin.
    if (engine::Camera* camera = engine::Camera::main())
        Spawn(camera->ScreenPointToRay(engine::Input::mousePosition()).origin);
}

engine::SceneObject* ConnectionTester::Spawn(engine::Vector3 position) {
    if (!_mvObj) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(_mvObj, position, 0);
    // From here on the copy exists, so a missing component or image module only skips the tint.
    if (!copy || !_useRandomColor) return copy;
    auto* object = copy->GetComponent<MVGameObjectBase>();
    if (MVGameObjectImageModule* images = object ? object->GetImageModule() : nullptr)
        images->SetColorAll(MVGlobalUtility::RandomColor(0, 1, 1, 1));
    return copy;
}

}  // namespace morvella
