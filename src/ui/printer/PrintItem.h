#pragma once
// One printed receipt line, on each line template: its rectangle (whose height is what the
// line feeds), its label with the label's localized-text component, and an image (the logo).
// A column line adds a count cell and an amount cell.
//
//   {"type": "PrintColumn", "_rectTransform": ".", "_text": "./Label", "_localizedText": "./Label",
//    "_numText": "./Num", "_localizedNumText": "./Num", "_valueText": "./Value",
//    "_localizedvalueText": "./Value"}

#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace morvella {

class PrintItem : public engine::Component {
public:
    engine::RectTransform* rectTransform() const { return _rectTransform.get(); }
    engine::Text* text() const { return _text.get(); }
    TMPLocalizedText* localizedText() const { return _localizedText.get(); }
    engine::Image* image() const { return _image.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Text> _text;
    engine::Ref<TMPLocalizedText> _localizedText;
    engine::Ref<engine::Image> _image;
};

class PrintColumn : public PrintItem {
public:
    engine::Text* numText() const { return _numText.get(); }
    TMPLocalizedText* localizedNumText() const { return _localizedNumText.get(); }
    engine::Text* valueText() const { return _valueText.get(); }
    TMPLocalizedText* localizedvalueText() const { return _localizedvalueText.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Text> _numText;
    engine::Ref<TMPLocalizedText> _localizedNumText;
    engine::Ref<engine::Text> _valueText;
    engine::Ref<TMPLocalizedText> _localizedvalueText;
};

}  // namespace morvella
