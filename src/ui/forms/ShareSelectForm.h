#pragma once
// The form that lets the player pick among two or more photos of the run: the photos come in
// one by one, a pick scrolls to it and opens the confirmation form, and the player may share
// again until the close button. The form's animator gets "Device", the index of the screen
// shape nearest this screen (9:16, 6:13, 3:4), for the slots' layout.
//
//   {"type": "ShareSelectForm", "_root": "./Root", "_animator": "./Root", "_canvasGroup": "./Root",
//    "_photos": [{"animator": "./Root/Scroll/Content/Photo0", "button": "./Root/Scroll/Content/Photo0",
//                 "image": "./Root/Scroll/Content/Photo0/Image",
//                 "outlineImage": "./Root/Scroll/Content/Photo0/Outline"}],
//    "_scrollRect": "./Root/Scroll", "_closeButton": "./Root/Close"}

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "ui/forms/BaseAnimationForm.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class ShareSelectForm : public BaseAnimationForm {
public:
    /// Width over height of the screens the layouts are made for.
    static constexpr std::array<float, 3> PhotoSupportedAspects = {0.5625f, 0.4615385f, 0.75f};

    struct Photo {
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Image> outlineImage;
        void Reflect(engine::Reflector& r) {
            r("animator", animator)("button", button)("image", image)("outlineImage", outlineImage);
        }
    };

    /// The run's photos in the order taken; slots past them are hidden.
    virtual void SetPhotoTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& photos);
    /// A slot's button: picks that photo.
    void OnButtonPhoto(int index);

    /// The index of the entry of PhotoSupportedAspects nearest `aspect` (the first of a tie).
    static int ClosestAspectIndex(float aspect);

    const std::vector<Photo>& photos() const { return _photos; }
    const std::vector<std::shared_ptr<engine::Texture2D>>& photoTextures() const { return _photoTextures; }
    engine::ScrollRect* scrollRect() const { return _scrollRect.get(); }
    engine::Button* closeButton() const { return _closeButton.get(); }
    /// Where the form has put the scroll view (0 the first photo, 1 the last); the view reads
    /// its own back from where its content stands.
    float scrollPosition() const { return _scrollPosition; }
    int selectedPhoto() const { return _selectedPhoto; }
    int screenshotCount() const { return _screenshotCount; }
    /// From the first photo's entry until the last one's delay has run.
    bool isRevealing() const { return _isRevealing; }

    void OnBeganToShow() override;
    engine::Routine Process() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Routine ScrollTo(int index);

    std::vector<Photo> _photos;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::Button> _closeButton;
    std::vector<std::shared_ptr<engine::Texture2D>> _photoTextures;
    float _photoShowDelay = 0.3f;
    std::string _photoShowSoundKey = "Menu Wipein";
    int _selectedPhoto = -1;
    bool _isSelected = false;
    bool _isRevealing = false;
    int _screenshotCount = 0;
    float _scrollPosition = 0.5f;
};

}  // namespace morvella
