#pragma once
// A paged text dialog: next and previous buttons step through the page keys, the close button
// ends it. The close button shows always, once the last page was reached in this show, or
// only on the last page. With no pages both step buttons hide and the close button shows;
// a single page counts as the last one reached.
//
//   {"type": "SequenceTextForm", "_nextButton": "...", "_prevButton": "...", "_closeButton": "...",
//    "_content": "Pages/Root/Text", "_closeButtonBehaviour": 1,
//    "_localizationKeys": {"contentKeys": ["TUTORIAL_MOVE", "TUTORIAL_BOOST"]}}

#include "core/localization/TMPLocalizedText.h"
#include "core/settings/MVLocalizationSettings.h"
#include "engine/ui/Button.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class SequenceTextForm : public BaseAnimationForm {
public:
    enum class CloseButtonBehaviour {
        AlwaysShow = 0,
        ShowAfterLastContentReached = 1,
        ShowOnlyAtLastContent = 2
    };
    using State = MVLocalizationSettings::SequenceTextFormState;

    void SetLocalizationKey(const MVLocalizationSettings::SequenceTextKeys& keys) {
        _localizationKeys = keys;
    }
    TMPLocalizedText* content() const { return _content.get(); }
    bool isProcessing() const { return _isProcessing; }
    void set_isProcessing(bool processing) { _isProcessing = processing; }
    int currentIndex() const { return _currentIndex; }
    State currentState() const { return _currentState; }
    bool lastContentReached() const { return _lastContentReached; }
    void set_closeButtonBehaviour(CloseButtonBehaviour behaviour) { _closeButtonBehaviour = behaviour; }

    void OnNextButtonClicked();
    void OnPrevButtonClicked();
    void OnCloseButtonClicked() { _isProcessing = false; }

    engine::Routine Process() override;
    void OnBeganToShow() override;
    virtual void OnLastContentReached() {}
    virtual void OnLastContentLeft() {}
    virtual void OnContentChanged(int /*index*/) {}

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void UpdateCloseButton(State state);

    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _prevButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<TMPLocalizedText> _content;
    CloseButtonBehaviour _closeButtonBehaviour = CloseButtonBehaviour::AlwaysShow;
    bool _isProcessing = false;
    int _currentIndex = 0;
    bool _lastContentReached = false;
    State _currentState = State::First;
    MVLocalizationSettings::SequenceTextKeys _localizationKeys;
};

}  // namespace morvella
