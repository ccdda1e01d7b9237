/*
 * Steps a text label through a list of localization keys. A show enters its first page by a step
 * back, and after that the click listeners do the moving: a step asks the key list for the
 * neighbour of _currentIndex and gets a State that decides which buttons show. Process does not
 * touch the pages; it only waits for _isProcessing to fall.
 */
#include "ui/forms/SequenceTextForm.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

void SetVisible(engine::Button* button, bool visible) {
    if (button) button->sceneObject()->SetActive(visible);
}

}  // namespace

MV_REGISTER_COMPONENT(SequenceTextForm);

void SequenceTextForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_nextButton", _nextButton)("_prevButton", _prevButton)("_closeButton", _closeButton)(
        "_content", _content)("_closeButtonBehaviour", _closeButtonBehaviour)("_localizationKeys",
                                                                              _localizationKeys);
}

void SequenceTextForm::Start() {
    BaseAnimationForm::Start();
    MVGlobalExtensions::E_AddClickListener(_nextButton.get(), this, &SequenceTextForm::OnNextButtonClicked);
    MVGlobalExtensions::E_AddClickListener(_prevButton.get(), this, &SequenceTextForm::OnPrevButtonClicked);
    MVGlobalExtensions::E_AddClickListener(_closeButton.get(), this, &SequenceTextForm::OnCloseButtonClicked);
}

engine::Routine SequenceTextForm::Process() {
    _isProcessing = true;
    while (_isProcessing) co_await engine::NextFrame{};
}

void SequenceTextForm::OnBeganToShow() {
    const std::size_t pages = _localizationKeys.contentKeys.size();
    _lastContentReached = false;
    if (pages == 0) {
        // Nothing to read: nothing to step to, and the player must still be able to close.
        SetVisible(_nextButton.get(), false);
        SetVisible(_prevButton.get(), false);
        SetVisible(_closeButton.get(), true);
        return;
    }
    // Starting at 1 lets the step back below enter page 0 by the same path as a click, so label,
    // buttons and OnContentChanged(0) are handled in one place.
    _currentIndex = 1;
    // Overwrites a Last kept from an earlier show; with it, the step back would call
    // OnLastContentLeft for a page this show has not reached.
    _currentState = State::Middle;
    OnPrevButtonClicked();
    if (pages == 1) {
        // The first page is the last: reached at once, so a close button that waits for it shows.
        _lastContentReached = true;
        _currentState = State::Last;
        OnLastContentReached();
        // The step back judged the close button before the last page counted as reached, so it has
        // to be judged again.
        UpdateCloseButton(_currentState);
    }
}

void SequenceTextForm::OnNextButtonClicked() {
    LocalizationKey key{};
    const State state = _localizationKeys.GetNext(_currentIndex, key);
    if (state == State::Invalid) {
        SetVisible(_nextButton.get(), false);
        SetVisible(_prevButton.get(), false);
        return;
    }
    SetVisible(_nextButton.get(), state == State::Middle);
    SetVisible(_prevButton.get(), true);
    if (TMPLocalizedText* label = _content.get()) label->SetLocalizationKey(key);
    // The hook gets the new index as its argument, while currentIndex() and currentState() still
    // describe the page being left.
    OnContentChanged(_currentIndex + 1);
    if (state == State::Last) {
        // Raised before UpdateCloseButton, which reads it, so the close button can appear on this
        // same step.
        _lastContentReached = true;
        OnLastContentReached();
    }
    UpdateCloseButton(state);
    _currentState = state;
    ++_currentIndex;
}

void SequenceTextForm::OnPrevButtonClicked() {
    LocalizationKey key{};
    const State state = _localizationKeys.GetPrev(_currentIndex, key);
    if (state == State::Invalid) {
        SetVisible(_nextButton.get(), false);
        SetVisible(_prevButton.get(), false);
        return;
    }
    SetVisible(_nextButton.get(), true);
    SetVisible(_prevButton.get(), state == State::Middle);
    if (TMPLocalizedText* label = _content.get()) label->SetLocalizationKey(key);
    OnContentChanged(_currentIndex - 1);
    // _currentState is still the page being left here; after the assignment below this test would
    // look at the wrong page.
    if (_currentState == State::Last) OnLastContentLeft();
    UpdateCloseButton(state);
    _currentState = state;
    --_currentIndex;
}

// Paging back does not lower _lastContentReached. On three pages, going from index 2 back to 1
// keeps the button under ShowAfterLastContentReached but hides it under ShowOnlyAtLastContent.
void SequenceTextForm::UpdateCloseButton(State state) {
    bool visible = true;
    switch (_closeButtonBehaviour) {
        case CloseButtonBehaviour::AlwaysShow:
            break;
        case CloseButtonBehaviour::ShowAfterLastContentReached:
            visible = _lastContentReached;
            break;
        case CloseButtonBehaviour::ShowOnlyAtLastContent:
            visible = state == State::Last;
            break;
    }
    SetVisible(_closeButton.get(), visible);
}

}  // namespace morvella
