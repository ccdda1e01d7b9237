/*
 * Start asks the world's sound controller for the title music and logs the keys, and Update passes
 * the Z key on to the title scene.
 */
#include "devtools/PrototypeTitleDriver.h"

#include "audio/olvend/MVSoundController.h"
#include "chain/MVWorld.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/MVTitleScene.h"

namespace morvella {
namespace {

const engine::Logger log{"devtools"};

}  // namespace

MV_REGISTER_COMPONENT(PrototypeTitleDriver);

void PrototypeTitleDriver::Reflect(engine::Reflector& r) {
    r("_title", _title);
}

void PrototypeTitleDriver::Start() {
    using Olvend::SoundManager::MVSoundController;
    MVWorld* world = MVWorld::Instance();
    // A scene without a world or a controller starts silently; the hint below is logged either
    // way.
    if (MVSoundController* sound = world ? world->soundController() : nullptr)
        sound->PlayBGM(MVSoundController::BGM::Title);
    log.Info("PrototypeTitle: tap to white out into the play area; Z zooms there instead");
}

void PrototypeTitleDriver::Update() {
    MVTitleScene* title = _title.get();
    // Once the title reports a transition, Z is ignored, so the zoom cannot be started on top of
    // it.
    if (title && !title->isTransitioned() && engine::Input::GetKeyDown(engine::KeyCode::Z))
        title->ZoomToMain();
}

}  // namespace morvella
