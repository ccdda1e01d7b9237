#pragma once
// The form that offers one photo for sharing: set the photo, then show the form. Yes hands it
// with the game's share subject and text (and the stage's English name) to the share component
// and waits until the sheet has opened; No shares nothing. The form does not own the photo and
// forgets it when it ends. Its start leaves the root alone: the scene holds it inactive.
//
//   {"type": "ShareConfirmationForm", "_root": "./Root", "_animator": "./Root",
//    "_canvasGroup": "./Root", "_image": "./Root/Panel/Photo", "_buttonYes": "./Root/Panel/Yes",
//    "_buttonNo": "./Root/Panel/No"}

#include <memory>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/forms/BaseAnimationForm.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class ShareConfirmationForm : public BaseAnimationForm {
public:
    /// The photo to share and to preview.
    virtual void SetShareTexture(std::shared_ptr<engine::Texture2D> texture);
    const std::shared_ptr<engine::Texture2D>& shareTexture() const { return _shareTexture; }

    engine::Image* image() const { return _image.get(); }
    engine::Button* buttonYes() const { return _buttonYes.get(); }
    engine::Button* buttonNo() const { return _buttonNo.get(); }
    bool isShare() const { return _isShare; }

    /// The share text for a stage named `stageName`: the authored text alone without a name,
    /// else followed by "in ", the name and a line feed (one blank before "in ").
    static std::string ShareText(const std::string& authored, const std::string& stageName);
    /// The English name of the stage just played; empty when it has none.
    static std::string StageNameInEnglish();

    void OnBeganToShow() override;
    engine::Routine Process() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Button> _buttonYes;
    engine::Ref<engine::Button> _buttonNo;
    bool _closeRequest = false;
    bool _isShare = false;
    std::shared_ptr<engine::Texture2D> _shareTexture;
};

}  // namespace morvella
