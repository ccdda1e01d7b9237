#pragma once
// The stage HUD: hands the rest of the stage the displays placed in the stage scene. Each
// accessor is none when the scene has none. Near the ground the header bar hides and its
// controls go off; the photo flash fades out on real time.
//
//   {"type": "MainSceneUI", "_headerMenu": "HUD/Header", "_nonDrawingGraphicToInput": "HUD/PlayArea",
//    "_photoFlashImage": "HUD/Flash", "_comboUI": "HUD/Combo", "_photoMenu": "HUD/Photo", "_printer": "HUD/Printer",
//    "_clickObserver": "HUD/Pad", "_swipeObserver": "HUD/Pad", "_flickObserver": "HUD/Pad",
//    "_handArrow": "HUD/Hand", "_tutorial": "HUD/Tutorial"}

#include "core/input/UIClickObserver.h"
#include "core/input/UIFlickObserver.h"
#include "core/input/UISwipeObserver.h"
#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/NonDrawingGraphic.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "ui/BaseMainSceneComboUI.h"
#include "ui/BaseMenu.h"
#include "ui/BasePrinter.h"
#include "ui/HandArrowController.h"
#include "ui/TutorialUIManager.h"

namespace morvella {

class MainSceneUI : public Global::Singleton<MainSceneUI> {
public:
    BaseMainSceneComboUI* comboUI() const { return _comboUI.get(); }
    /// The bar with the pause button, coins and people (`MainSceneHeaderMenu` in the stage);
    /// a video break and a tutorial hide it.
    BaseMenu* headerMenu() const { return _headerMenu.get(); }
    /// The photo button bar.
    BaseMenu* photoMenu() const { return _photoMenu.get(); }
    /// The stage's receipt printer.
    BasePrinter* printer() const { return _printer.get(); }
    /// The full-screen tap panel.
    Common::UI::UIClickObserver* clickObserver() const { return _clickObserver.get(); }
    Common::UI::UISwipeObserver* swipeObserver() const { return _swipeObserver.get(); }
    Common::UI::UIFlickObserver* flickObserver() const { return _flickObserver.get(); }
    /// The pointing hand over the first character until the start tap.
    HandArrowController* handArrow() const { return _handArrow.get(); }
    /// The tutorial panels.
    TutorialUIManager* tutorial() const { return _tutorial.get(); }
    /// Where the level's tutorial triggers hand their requests.
    ActivationUIEventReceiver* activationUIEventReceiver() const { return _activationUIEventReceiver.get(); }

    /// The full-screen input area the observers sit on; the pause turns its hits off.
    engine::NonDrawingGraphic* nonDrawingGraphicToInput() const { return _nonDrawingGraphicToInput.get(); }
    engine::Image* photoFlashImage() const { return _photoFlashImage.get(); }

    /// Shows the white flash fading out over `duration` real seconds, unless one runs; 0 s or
    /// less ends it at once.
    void StartPhotoFlash(float duration);
    bool isDuringPhotoFlash() const { return _photoFlashRoutine.IsRunning(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine PhotoFlash(float duration);

    engine::Ref<engine::NonDrawingGraphic> _nonDrawingGraphicToInput;
    engine::Ref<engine::Image> _photoFlashImage;
    engine::Ref<BaseMainSceneComboUI> _comboUI;
    engine::Ref<BaseMenu> _headerMenu;
    engine::Ref<BaseMenu> _photoMenu;
    engine::Ref<BasePrinter> _printer;
    engine::Ref<Common::UI::UIClickObserver> _clickObserver;
    engine::Ref<Common::UI::UISwipeObserver> _swipeObserver;
    engine::Ref<Common::UI::UIFlickObserver> _flickObserver;
    engine::Ref<ActivationUIEventReceiver> _activationUIEventReceiver;
    engine::Ref<HandArrowController> _handArrow;
    engine::Ref<TutorialUIManager> _tutorial;
    engine::RoutineHandle _photoFlashRoutine;
};

}  // namespace morvella
