/*
 * Offers the run's photos in a scrolling row and lets the player open the confirmation form for
 * them one after another. Clicks only record a choice in _selectedPhoto and _isSelected; Process
 * reveals the slots, then waits for a choice, scrolls to it, shows the confirmation and clears the
 * choice for the next round. _photoTextures runs parallel to _photos, and _screenshotCount bounds
 * which slots count. The photos must be set before the show, since the reveal loop runs over that
 * count.
 */
#include "ui/forms/ShareSelectForm.h"

#include <algorithm>
#include <cmath>

#include "audio/BaseSEPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella {

MV_REGISTER_COMPONENT(ShareSelectForm);

namespace {
const engine::Logger log{"ui"};

void SetButtonActive(const ShareSelectForm::Photo& slot, bool active) {
    if (engine::Button* button = slot.button.get()) button->sceneObject()->SetActive(active);
}
}  // namespace

void ShareSelectForm::Reflect(engine::Reflector& r) {
    BaseAnimationForm::Reflect(r);
    r("_photos", _photos)("_scrollRect", _scrollRect)("_closeButton", _closeButton)(
        "_photoShowDelay", _photoShowDelay)("_photoShowSoundKey", _photoShowSoundKey);
}

void ShareSelectForm::Awake() {
    _photoTextures.clear();
    for (const Photo& slot : _photos) {
        engine::Image* image = slot.image.get();
        // A slot without a sprite still gets a null entry, so that the indices of both lists stay
        // in step.
        _photoTextures.push_back(image && image->sprite() ? image->sprite()->texture() : nullptr);
    }
    engine::Ref<ShareSelectForm> self(this);
    if (engine::Button* close = _closeButton.get())
        close->onClick().AddListener([self] {
            if (ShareSelectForm* form = self.get()) {
                // Selected with index -1 is the signal for closing; Process ends on it.
                form->_selectedPhoto = -1;
                form->_isSelected = true;
            }
        });
    for (int i = 0; i < static_cast<int>(_photos.size()); ++i)
        if (engine::Button* button = _photos[i].button.get())
            button->onClick().AddListener([self, i] {
                if (ShareSelectForm* form = self.get()) form->OnButtonPhoto(i);
            });
}

void ShareSelectForm::SetPhotoTextures(const std::vector<std::shared_ptr<engine::Texture2D>>& photos) {
    // One entry per slot, however many photos come in: with 2 photos for 3 slots the third entry
    // is null and its button is off.
    _photoTextures.resize(_photos.size());
    for (std::size_t i = 0; i < _photos.size(); ++i) {
        const Photo& slot = _photos[i];
        if (i >= photos.size()) {
            SetButtonActive(slot, false);
            // Drops the reference from an earlier run, so that the form does not keep an old photo
            // alive.
            _photoTextures[i].reset();
            continue;
        }
        std::shared_ptr<engine::Sprite> sprite = photos[i] ? engine::Sprite::Create(photos[i]) : nullptr;
        if (engine::Image* image = slot.image.get()) image->set_sprite(sprite);
        if (engine::Image* outline = slot.outlineImage.get()) outline->set_sprite(sprite);
        SetButtonActive(slot, true);
        _photoTextures[i] = photos[i];
    }
    if (photos.size() > _photos.size())
        log.Warning("[ShareSelectForm] {} photos for {} slots; the rest are not offered", photos.size(),
                    _photos.size());
    // Counts offered photos, not received ones: 5 photos for 3 slots give 3, which keeps later
    // indexing inside _photos.
    _screenshotCount = static_cast<int>(std::min(photos.size(), _photos.size()));
}

void ShareSelectForm::OnButtonPhoto(int index) {
    // The count is 0 until photos are set, so clicks before that are ignored, even though Awake
    // has filled the textures from the scene.
    if (index < 0 || index >= _screenshotCount) return;
    _selectedPhoto = index;
    _isSelected = true;
}

// An aspect of 0.5 is 0.0625 away from 0.5625, about 0.038 from 0.4615385 and 0.25 from 0.75, so
// the result is 1.
int ShareSelectForm::ClosestAspectIndex(float aspect) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(PhotoSupportedAspects.size()); ++i)
        if (std::fabs(PhotoSupportedAspects[i] - aspect) < std::fabs(PhotoSupportedAspects[best] - aspect))
            best = i;
    return best;
}

void ShareSelectForm::OnBeganToShow() {
    // Clears the last show's choice; a close left standing would end Process right after the
    // reveal.
    _selectedPhoto = -1;
    _isSelected = false;
    _scrollPosition = 0.5f;
    if (engine::ScrollRect* scroll = _scrollRect.get()) {
        // The slots were switched while the root was off: size the content before placing it.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scroll->content());
        scroll->set_horizontalNormalizedPosition(_scrollPosition);
    }
    // Both sides become floats before the division; a whole-number division would turn a portrait
    // 1080 by 1920 into 0.
    const float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    const int index = ClosestAspectIndex(aspect);
    log.Info("[ShareSelectForm] screenAspect = {}", aspect);
    log.Info("[ShareSelectForm] closestAspect = {} ({})", PhotoSupportedAspects[index], index);
    if (engine::Animator* animator = _animator.get()) animator->SetFloat("Device", static_cast<float>(index));
}

engine::Routine ShareSelectForm::Process() {
    const engine::Ref<ShareSelectForm> self(this);
    _isRevealing = true;
    for (int i = 0; i < _screenshotCount; ++i) {
        if (engine::Animator* animator = _photos[i].animator.get()) animator->SetTrigger("Show");
        if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_photoShowSoundKey);
        engine::WaitForSeconds delay(_photoShowDelay);
        co_await delay;
        if (!self) co_return;
    }
    _isRevealing = false;
    for (;;) {
        // A click during the reveal is kept and acted on only here; if there were several, the
        // last one counts.
        while (!_isSelected) {
            co_await engine::NextFrame{};
            if (!self) co_return;
        }
        if (_selectedPhoto < 0) co_return;
        engine::RoutineHandle scroll = StartRoutine(ScrollTo(_selectedPhoto));
        co_await scroll;
        if (!self) co_return;
        MainSceneFormProvider* forms = MainSceneFormProvider::instance();
        ShareConfirmationForm* confirmation = forms ? forms->shareConfirmationForm() : nullptr;
        // A slot with a null photo opens nothing: the view has scrolled to it, and the loop goes
        // back to waiting.
        if (confirmation && _photoTextures[_selectedPhoto]) {
            confirmation->SetShareTexture(_photoTextures[_selectedPhoto]);
            engine::RoutineHandle shown = confirmation->ShowOnSelf();
            co_await shown;
            if (!self) co_return;
        }
        // Without this reset the wait above would fall through and open the same photo again.
        _selectedPhoto = -1;
        _isSelected = false;
    }
}

engine::Routine ShareSelectForm::ScrollTo(int index) {
    const engine::Ref<ShareSelectForm> self(this);
    engine::ScrollRect* scroll = _scrollRect.get();
    // One photo has nowhere to scroll to.
    if (!scroll || _screenshotCount < 2) co_return;
    // The normalized range 0 to 1 is split between the photos: three photos are 0.5 apart, so
    // index 1 sits at 0.5 and index 2 at 1. The early return for fewer than two keeps the divisor
    // above zero.
    const float spacing = 1.0f / static_cast<float>(_screenshotCount - 1);
    const float target = static_cast<float>(index) * spacing;
    engine::Ref<engine::ScrollRect> view(scroll);
    // Refers to the member itself, so scrollPosition() follows the motion; after a wait it may be
    // used only once self has been checked.
    float& position = _scrollPosition;
    while (position != target) {
        // Four photo spacings per second, so moving to a neighbour takes a quarter of a second
        // whatever the number of photos.
        const float step = spacing * 4 * engine::Time::deltaTime();
        // The clamp puts the last step exactly on target, which is what lets the loop compare
        // floats for equality.
        position = position < target ? std::min(position + step, target) : std::max(position - step, target);
        view->set_horizontalNormalizedPosition(position);
        // Leaves on arrival, without spending one more frame before the confirmation can open.
        if (position == target) break;
        co_await engine::NextFrame{};
        if (!self || !view) co_return;
    }
}

}  // namespace morvella
