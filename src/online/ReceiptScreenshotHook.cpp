/*
 * Subscribes once, at start, to the stage's state changes and has the receipt controller save a
 * screenshot on each change to IntoTheMouth. Without a GameMain at start it stays idle.
 */
#include "online/ReceiptScreenshotHook.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"

namespace morvella {

MV_REGISTER_COMPONENT(ReceiptScreenshotHook);

void ReceiptScreenshotHook::Reflect(engine::Reflector& r) {
    r("_controller", _controller);
}

void ReceiptScreenshotHook::Start() {
    GameMain* main = GameMain::instance();
    if (!main) return;
    // The handler checks this Ref on each call instead of using a captured this directly.
    engine::Ref<ReceiptScreenshotHook> self(this);
    main->GetObservableToChangeState()
        .Subscribe([self](GameMain::StateIs state) {
            ReceiptScreenshotHook* hook = self.get();
            if (!hook || state != GameMain::StateIs::IntoTheMouth) return;
            if (ReceiptDataController* controller = hook->_controller.get()) controller->SaveScreenshot();
        })
        .AddTo(this);
}

}  // namespace morvella
