/*
 * Holds the scene's HUD references for other stage code and adds two behaviours of its own.
 * `Start` subscribes to the game state and puts the header away at `AlmostGround`.
 * `StartPhotoFlash` runs a fade routine whose handle also serves as the flag that a flash is in
 * progress.
 */
#include "ui/MainSceneUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"
#include "ui/MainSceneHeaderMenu.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainSceneUI);
MV_REGISTER_COMPONENT(BaseMainSceneComboUI);

void MainSceneUI::Reflect(engine::Reflector& r) {
    r("_headerMenu", _headerMenu)("_photoMenu", _photoMenu)("_comboUI", _comboUI)("_printer", _printer)(
        "_nonDrawingGraphicToInput", _nonDrawingGraphicToInput)("_photoFlashImage", _photoFlashImage)(
        "_clickObserver", _clickObserver)("_swipeObserver", _swipeObserver)("_flickObserver", _flickObserver)(
        "_activationUIEventReceiver", _activationUIEventReceiver)("_handArrow", _handArrow);
    r("_tutorial", _tutorial);
}

void MainSceneUI::Start() {
    GameMain* main = GameMain::instance();
    if (!main) return;
    engine::Ref<MainSceneUI> self(this);
    main->GetObservableToChangeState()
        .Subscribe([self](GameMain::StateIs state) {
            MainSceneUI* ui = self.get();
            if (!ui || state != GameMain::StateIs::AlmostGround) return;
            // The field is typed as `BaseMenu`, so a menu of another type placed there is left
            // untouched.
            if (auto* header = dynamic_cast<MainSceneHeaderMenu*>(ui->_headerMenu.get())) {
                header->Hide();
                header->TurnUIElementOff();
            }
        })
        .AddTo(this);
}

void MainSceneUI::StartPhotoFlash(float duration) {
    // A second request is dropped, not queued, so two routines never write the same image's alpha.
    if (isDuringPhotoFlash()) return;
    _photoFlashRoutine = StartRoutine(PhotoFlash(duration));
}

engine::Routine MainSceneUI::PhotoFlash(float duration) {
    engine::Ref<MainSceneUI> self(this);
    engine::Ref<engine::Image> image(_photoFlashImage.get());
    if (engine::Image* flash = image.get()) flash->sceneObject()->SetActive(true);
    float remaining = duration;
    while (remaining > 0) {
        // Clamped at 0 so a long last frame can't give a negative alpha. With a duration of 0.5
        // and frames of 0.1, the first pass leaves 0.4 and sets alpha to 0.8. The division below
        // is only reached when `duration` is above 0.
        remaining = std::max(remaining - engine::Time::unscaledDeltaTime(), 0.0f);
        if (engine::Image* flash = image.get()) {
            engine::Color color = flash->color();
            color.a = remaining / duration;
            flash->set_color(color);
        }
        co_await engine::NextFrame{};
        // The component may have been destroyed during the frame just waited for.
        if (!self) co_return;
    }
    if (engine::Image* flash = image.get()) flash->sceneObject()->SetActive(false);
}

}  // namespace morvella
