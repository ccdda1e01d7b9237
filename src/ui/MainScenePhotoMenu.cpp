/*
 * Connects the photo button to the `GameScreenshot` store. A click switches the controls off,
 * requests a photo and rewrites the count; the store's callback later decides whether the controls
 * come back.
 */
#include "ui/MainScenePhotoMenu.h"

#include <string>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/ending/GameScreenshot.h"

namespace morvella {

MV_REGISTER_COMPONENT(MainScenePhotoMenu);

void MainScenePhotoMenu::Reflect(engine::Reflector& r) {
    AnimationMenu::Reflect(r);
    r("_photoButton", _photoButton)("_photoCountText", _photoCountText);
}

void MainScenePhotoMenu::Start() {
    AnimationMenu::Start();
    MVGlobalExtensions::E_AddClickListener(_photoButton.get(), this,
                                           &MainScenePhotoMenu::OnClickedPhotoButton);
    ShowRemaining();
}

void MainScenePhotoMenu::ShowRemaining() {
    engine::Text* label = _photoCountText.get();
    GameScreenshot* screenshots = GameScreenshot::instance();
    if (label && screenshots) label->set_text(std::to_string(screenshots->remainingCount()));
}

void MainScenePhotoMenu::OnClickedPhotoButton() {
    TurnUIElementOff();
    GameScreenshot* screenshots = GameScreenshot::instance();
    if (!screenshots) return;
    // The callback may run after this menu is gone, so it captures a `Ref` and looks up both menu
    // and store again rather than using `this` or `screenshots`.
    engine::Ref<MainScenePhotoMenu> self(this);
    screenshots->TakeScreenshot([self] {
        MainScenePhotoMenu* menu = self.get();
        GameScreenshot* store = GameScreenshot::instance();
        // Taking the last photo brings the count to 0, so the controls stay off.
        if (menu && store && store->remainingCount() > 0) menu->TurnUIElementOn();
    });
    // Read right after the request: the count is already down while the photo is taken.
    ShowRemaining();
}

}  // namespace morvella
