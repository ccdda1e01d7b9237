/*
 * Turns a control system on at start, then passes keyboard input to the controller that system
 * holds. Move keys act in each frame they are held, while a thrust key acts once per press.
 */
#include "devtools/OldControllersDevDriver.h"

#include "chain/oldcontrollers/MVControlSystem.h"
#include "chain/oldcontrollers/MVController.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

}  // namespace

void OldControllersDevDriver::Start() {
    if (MVKinematicControlSystem* system = _system.get()) system->TurnSystemOn();
    log.Info(
        "OldControllersDev: drag or flick for the head; A/D move, Q/E side thrust, S down thrust the block");
}

void OldControllersDevDriver::Update() {
    MVKinematicControlSystem* system = _system.get();
    // Fetched every frame, so a controller that is set or changed later is picked up; without one
    // the keys do nothing.
    MVKinematicGameObjectController* c = system ? system->controller() : nullptr;
    if (!c) return;
    using engine::Input;
    using engine::KeyCode;
    // A and D are tested separately: held together, both moves are called, left first.
    if (Input::GetKey(KeyCode::A)) c->MoveLeft();
    if (Input::GetKey(KeyCode::D)) c->MoveRight();
    if (Input::GetKeyDown(KeyCode::Q)) c->ThrustLeft();
    if (Input::GetKeyDown(KeyCode::E)) c->ThrustRight();
    if (Input::GetKeyDown(KeyCode::S)) c->ThrustDown();
}

void OldControllersDevDriver::Reflect(engine::Reflector& r) {
    r("_system", _system);
}

MV_REGISTER_COMPONENT(OldControllersDevDriver);

}  // namespace morvella
