#pragma once
// The title and content of a dialog, each as a plain label and a localized text. A plain
// record embedded in the dialogs; any of the four may be missing, so users check first.
//
//   "_labels": {"_title": "Form/Title", "_localizedTitle": "Form/Title", "_content": "Form/Body"}

#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Text.h"

namespace morvella {

struct TitleAndContentLabel {
    engine::Text* title() const { return _title.get(); }
    TMPLocalizedText* localizedTitle() const { return _localizedTitle.get(); }
    engine::Text* content() const { return _content.get(); }
    TMPLocalizedText* localizedContent() const { return _localizedContent.get(); }

    void Reflect(engine::Reflector& r) {
        r("_title", _title)("_localizedTitle", _localizedTitle)("_content", _content)("_localizedContent",
                                                                                      _localizedContent);
    }

    engine::Ref<engine::Text> _title;
    engine::Ref<TMPLocalizedText> _localizedTitle;
    engine::Ref<engine::Text> _content;
    engine::Ref<TMPLocalizedText> _localizedContent;
};

}  // namespace morvella
