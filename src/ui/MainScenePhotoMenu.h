#pragma once
// The stage's photo button bar: the button takes a photo of the run and the label counts the
// photos left. The button goes off while a photo is taken and comes back only while photos
// remain; a photo the store refuses leaves it off.
//
//   {"type": "MainScenePhotoMenu", "group": ".", "animator": ".", "_photoButton": "./Button",
//    "_photoCountText": "./Count"}

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/AnimationMenu.h"

namespace morvella {

class MainScenePhotoMenu : public AnimationMenu {
public:
    engine::Button* photoButton() const { return _photoButton.get(); }
    engine::Text* photoCountText() const { return _photoCountText.get(); }

    /// The photo button's click.
    void OnClickedPhotoButton();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void ShowRemaining();

    engine::Ref<engine::Button> _photoButton;
    engine::Ref<engine::Text> _photoCountText;
};

}  // namespace morvella
