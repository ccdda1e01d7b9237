#pragma once
// A text panel with a close button (the legal notice of the options): the area is fitted to
// its text when the wait begins and its height again a frame later, once the text is laid out.
//
//   {"type": "TextAreaForm", "_closeButton": "TextArea/Root/Close", "_contentFitter": "TextArea/Root/Panel",
//    "_labels": {"_localizedTitle": "...", "_localizedContent": "TextArea/Root/Panel/Text"}}

#include <string>

#include "engine/ui/Button.h"
#include "ui/TMPTextAreaSizeFitter.h"
#include "ui/forms/BaseAnimationForm.h"
#include "ui/forms/TitleAndContentLabel.h"

namespace morvella {

class TextAreaForm : public BaseAnimationForm {
public:
    const TitleAndContentLabel& labels() const { return _labels; }
    TMPTextAreaSizeFitter* contentFitter() const { return _contentFitter.get(); }

    /// Writes the content label and fits the area.
    void SetText(const std::string& text);
    void SetTitle(const std::string& text);

    engine::Routine Process() override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void OnClickedClose() { _isShowing = false; }

    TitleAndContentLabel _labels;
    engine::Ref<TMPTextAreaSizeFitter> _contentFitter;
    engine::Ref<engine::Button> _closeButton;
    bool _isShowing = false;
};

}  // namespace morvella
