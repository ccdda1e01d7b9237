/*
 * Prints a receipt in two stages. The print methods copy a line from a template, lengthen the
 * paper by its height and queue a Print entry; the other Add methods queue pauses, display numbers
 * and animator triggers in between. StartFeed then walks the queue in order, sliding the paper by
 * the height of each run of lines, and empties it at the end. The lines stay in _printedItemList,
 * where _fedItemCount marks how far the feed has come. Awake records the paper's first size and
 * place, which SetInitialLength relies on.
 */
#include "ui/printer/Printer.h"

#include <algorithm>
#include <array>

#include "audio/BaseSEPlayer.h"
#include "core/helpers/CompositeFormatter.h"
#include "core/localization/LocalizationProvider.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"

namespace morvella {

MV_REGISTER_COMPONENT(Printer);
MV_REGISTER_METHOD(Printer, HandleShowCashierEvent);
MV_REGISTER_METHOD(Printer, HandleCalculateTotalEvent);
MV_REGISTER_METHOD(Printer, OnKeyStrokeSound);

namespace {

const engine::Logger log{"ui"};

// The span only views the braced list, whose array lives until the calling expression ends, so the
// arguments must not be kept beyond the call.
std::string Format(const std::string& format, std::initializer_list<CompositeFormatter::Argument> args) {
    return CompositeFormatter::Format(format, std::span(args.begin(), args.size()));
}

// Clears the printer's running flag when the feed ends or its caller stops it.
struct FeedingMark {
    // Shared ownership lets the destructor write the flag even if the printer goes away before the
    // coroutine's frame does.
    std::shared_ptr<bool> flag;
    ~FeedingMark() {
        if (flag) *flag = false;
    }
};

}  // namespace

void Printer::Reflect(engine::Reflector& r) {
    r("_paper", _paper)("_itemParent", _itemParent)("_textItemTemplate", _textItemTemplate)(
        "_columnItemTemplate", _columnItemTemplate)("_imageItemTemplate", _imageItemTemplate);
    r("_feedSpeedPerSeconds", _feedSpeedPerSeconds)("_lineBreackFeedAmount", _lineBreackFeedAmount)(
        "_paperScrollRect", _paperScrollRect);
    r("_numberTextFormat", _numberTextFormat)("_normalTextFormat", _normalTextFormat)(
        "_headerTextFormat", _headerTextFormat)("_highlightTextFormat", _highlightTextFormat)(
        "_withNumTextFormat", _withNumTextFormat)("_columnTextFormat", _columnTextFormat)(
        "_columnNumTextFormat", _columnNumTextFormat)("_columnValueTextFormat", _columnValueTextFormat)(
        "_borderText", _borderText);
    r("_monetaryUnitKey", _monetaryUnitKey)("_logoSprite", _logoSprite)("_displayText", _displayText);
    r("_retryButton", _retryButton)("_mapButton", _mapButton)("_shareButton", _shareButton)("_animator",
                                                                                            _animator);
    r("_showTriggerName", _showTriggerName)("_hideTriggerName", _hideTriggerName)("_turnButtonOnTriggerName",
                                                                                  _turnButtonOnTriggerName)(
        "_turnButtonOffTriggerName", _turnButtonOffTriggerName)("_keyStrokeTriggerName",
                                                                _keyStrokeTriggerName);
    r("_keyStrokeSoundKey", _keyStrokeSoundKey)("_registeringSoundKey", _registeringSoundKey);
}

void Printer::Awake() {
    if (engine::RectTransform* paper = _paper.get()) {
        // The layout places the paper each frame; place it now so its first place is read.
        paper->ApplyPlacement();
        _initialSizeDelta = paper->sizeDelta();
        _initialPosition = paper->transform().localPosition();
    }
}

void Printer::EraseAllItems() {
    for (PrintItem* item : _printedItemList) engine::Destroy(item->sceneObject());
    _printedItemList.clear();
    // Queued Print entries point at the items just destroyed, so the queue has to go with them,
    // pending pauses and triggers included.
    _feedBehaviourList.clear();
    _fedItemCount = 0;
}

// Resets the paper's size and place only; the lines on it are removed by EraseAllItems, so a blank
// sheet needs both calls.
void Printer::SetInitialLength() {
    engine::RectTransform* paper = _paper.get();
    if (!paper) return;
    paper->set_sizeDelta(_initialSizeDelta);
    paper->transform().set_localPosition({_initialPosition.x, _initialPosition.y, 0});
}

std::string Printer::StyleText(const std::string& text, PrintOption option) const {
    switch (option) {
        case PrintOption::Normal:
            return Format(_normalTextFormat, {text});
        case PrintOption::Header:
            return Format(_headerTextFormat, {text});
        case PrintOption::Highlight:
            return Format(_highlightTextFormat, {text});
    }
    // An option without a case above leaves the text unstyled.
    return text;
}

std::string Printer::StyledNumber(int num) const {
    return Format(_numberTextFormat, {num});
}

std::string Printer::TextOf(LocalizationKey key) const {
    // Remains the result when there is no provider.
    std::string text = LocalizationProvider::kUnknownText;
    if (const LocalizationProvider* provider = LocalizationProvider::main()) provider->TryGetText(key, text);
    return text;
}

void Printer::PlaySound(const CommonSoundKey& key) const {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(key);
}

PrintItem* Printer::CreateLine(PrintItem* itemTemplate) {
    // Callers must test for null. The printer stays usable: without a column template, for
    // example, text lines still print.
    if (!itemTemplate) {
        log.Warning("Printer {}: a line template is missing", sceneObject()->name());
        return nullptr;
    }
    engine::RectTransform* parent = _itemParent.get();
    engine::SceneObject* created =
        engine::Instantiate(itemTemplate->sceneObject(), parent ? &parent->transform() : nullptr);
    created->SetActive(true);
    auto* item = created->GetComponent<PrintItem>();
    // Each line listed here needs one Print entry in the queue as well, through AddLine or, as in
    // LineBreak, directly. Feed advances _fedItemCount by Print entries and UnfedHeight uses it as
    // an index into this list, so the two must keep step.
    _printedItemList.push_back(item);
    return item;
}

void Printer::AddLine(PrintItem* item) {
    engine::RectTransform* rect = item->rectTransform();
    // The height is read just below, so the layout has to catch up with the content first; callers
    // therefore fill the item before they call AddLine.
    if (rect) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (engine::RectTransform* paper = _paper.get(); paper && rect) {
        engine::Vector2 size = paper->sizeDelta();
        // A paper 200 high that receives a line of 30 becomes 230.
        size.y += rect->rect().height;
        paper->set_sizeDelta(size);
    }
    // A line without a rectangle is queued too: it adds no height but still counts as a line when
    // fed.
    AddPrintBehaviour(item);
}

void Printer::PrintLogo() {
    PrintItem* item = CreateLine(_imageItemTemplate.get());
    if (!item) return;
    if (engine::Image* image = item->image()) {
        image->set_sprite(_logoSprite);
        // Resized before AddLine, so the line is measured with the logo's own size.
        image->SetNativeSize();
    }
    AddLine(item);
}

void Printer::PrintText(const std::string& text, PrintOption option) {
    PrintItem* item = CreateLine(_textItemTemplate.get());
    if (!item) return;
    if (engine::Text* label = item->text()) label->set_text(StyleText(text, option));
    // Placed between setting the text and AddLine, so whatever it changes in the label is part of
    // the measured height.
    if (TMPLocalizedText* localized = item->localizedText()) localized->ApplySelf();
    AddLine(item);
}

void Printer::PrintText(LocalizationKey key, PrintOption option) {
    PrintText(TextOf(key), option);
}

void Printer::PrintTextWithNum(LocalizationKey key, int num, PrintOption option) {
    // Styling nests here: the number gets its own format, the pair is joined, and PrintText then
    // applies the option to the whole.
    PrintText(Format(_withNumTextFormat, {TextOf(key), StyledNumber(num)}), option);
}

void Printer::PrintColumn(LocalizationKey key, int num, int value) {
    PrintItem* item = CreateLine(_columnItemTemplate.get());
    if (!item) return;
    // A template that carries a plain PrintItem still prints its label and only lacks the two
    // cells. The namespace is spelled out because PrintColumn alone names this method here.
    auto* column = dynamic_cast<morvella::PrintColumn*>(item);
    if (engine::Text* label = item->text()) label->set_text(TextOf(key));
    if (column) {
        // A count of 0 or less leaves its cell empty, while 3 goes through the column format and
        // then the number format. The amount is written for any value, 0 included.
        if (engine::Text* count = column->numText())
            count->set_text(num > 0 ? Format(_numberTextFormat, {Format(_columnNumTextFormat, {num})}) : "");
        if (engine::Text* amount = column->valueText())
            amount->set_text(Format(_columnValueTextFormat, {TextOf(_monetaryUnitKey), StyledNumber(value)}));
    }
    if (TMPLocalizedText* localized = item->localizedText()) localized->ApplySelf();
    AddLine(item);
}

// Formats the same three parts as PrintColumn but joins them into one string and leaves the paper
// alone; a change to the cells' formatting belongs in both.
std::string Printer::ColumnText(const std::string& label, int num, int value) const {
    const std::string count = num > 0 ? Format(_numberTextFormat, {Format(_columnNumTextFormat, {num})}) : "";
    const std::string amount =
        Format(_columnValueTextFormat, {TextOf(_monetaryUnitKey), StyledNumber(value)});
    return Format(_columnTextFormat, {label, count, amount});
}

void Printer::PrintBorder() {
    PrintItem* item = CreateLine(_textItemTemplate.get());
    if (!item) return;
    if (engine::Text* label = item->text()) label->set_text(Format(_numberTextFormat, {_borderText}));
    AddLine(item);
}

void Printer::LineBreak() {
    PrintItem* item = CreateLine(_textItemTemplate.get());
    if (!item) return;
    // Disabling the components hides the label while the line keeps its object and rectangle,
    // which the feed measures.
    if (engine::Text* label = item->text()) label->set_enabled(false);
    if (TMPLocalizedText* localized = item->localizedText()) localized->set_enabled(false);
    if (engine::RectTransform* rect = item->rectTransform()) {
        // Done before the fixed height is set, so that height has the last word over the layout's.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, _lineBreackFeedAmount);
    }
    // The paper grows by the same constant here instead of through AddLine, whose rebuild could
    // replace the fixed height.
    if (engine::RectTransform* paper = _paper.get()) {
        engine::Vector2 size = paper->sizeDelta();
        size.y += _lineBreackFeedAmount;
        paper->set_sizeDelta(size);
    }
    AddPrintBehaviour(item);
}

void Printer::SetScrollActive(bool active) {
    if (engine::ScrollRect* scroll = _paperScrollRect.get()) scroll->set_enabled(active);
}

void Printer::SetDisplayNum(int num) {
    if (engine::Text* display = _displayText.get()) display->set_text(std::to_string(num));
}

void Printer::Show() {
    if (!sceneObject()->activeInHierarchy()) sceneObject()->SetActive(true);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_showTriggerName);
}

// Sends the trigger and leaves the object active; Show activates it only when needed, so the two
// can alternate.
void Printer::Hide() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_hideTriggerName);
}

void Printer::TurnButtonOn() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_turnButtonOnTriggerName);
}

void Printer::TurnButtonOff() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_turnButtonOffTriggerName);
}

void Printer::HandleShowCashierEvent() {
    PlaySound(_registeringSoundKey);
}
void Printer::HandleCalculateTotalEvent() {
    PlaySound(_registeringSoundKey);
}
void Printer::OnKeyStrokeSound() {
    PlaySound(_keyStrokeSoundKey);
}

void Printer::AddPrintBehaviour(PrintItem* item) {
    FeedBehaviour& entry = _feedBehaviourList.emplace_back();
    entry.type = FeedBehaviourType::Print;
    entry.item = item;
}

void Printer::AddWaitBehaviour(float wait) {
    FeedBehaviour& entry = _feedBehaviourList.emplace_back();
    entry.type = FeedBehaviourType::Wait;
    entry.wait = wait;
    // The sound and the trigger fire as the pause begins, even when its length is 0.
    entry.playKeyStrokeSE = true;
    entry.PlayKeyStrokeAnimation = true;
}

void Printer::AddDisplayNumBehaviour(int num) {
    FeedBehaviour& entry = _feedBehaviourList.emplace_back();
    entry.type = FeedBehaviourType::DisplayNum;
    entry.displayNum = num;
}

void Printer::AddAnimationBehaviour(const std::string& trigger, float wait) {
    FeedBehaviour& entry = _feedBehaviourList.emplace_back();
    entry.type = FeedBehaviourType::Animation;
    entry.animationTrigger = trigger;
    entry.wait = wait;
}

// Starts at the first line not yet fed: with heights 30, 30 and 20 and one line fed, the result is
// 50. A run that is still sliding counts in full, since Feed advances the count afterwards.
float Printer::UnfedHeight() const {
    float sum = 0;
    for (std::size_t i = static_cast<std::size_t>(_fedItemCount); i < _printedItemList.size(); ++i)
        if (engine::RectTransform* rect = _printedItemList[i]->rectTransform()) sum += rect->rect().height;
    return sum;
}

engine::RoutineHandle Printer::StartFeed() {
    return StartRoutine(Feed());
}

engine::Routine Printer::Feed() {
    // Tested before the FeedingMark exists: had this early return come after it, the mark's
    // destructor would clear the flag of the feed still running.
    if (*_feeding) {
        log.Warning("Printer {}: a feed is already running; this one ends at once", sceneObject()->name());
        co_return;
    }
    *_feeding = true;
    FeedingMark mark{_feeding};
    engine::WaitForSecondsRealtime animationWait(0);
    std::size_t i = 0;
    // The size is read on each turn, so entries queued while the feed is suspended are taken as
    // well.
    while (i < _feedBehaviourList.size()) {
        // Copied, because a line printed during one of the waits can make the vector grow and move
        // its entries.
        const FeedBehaviour entry = _feedBehaviourList[i];
        switch (entry.type) {
            case FeedBehaviourType::Print: {
                // Consecutive lines slide as one. For Print 30, Print 20, Wait from index 0, the
                // sum is 50, end is 2, two lines are fed and i becomes 1, so the increment at the
                // bottom lands on the Wait.
                float sum = 0;
                std::size_t end = i;
                for (; end < _feedBehaviourList.size() &&
                       _feedBehaviourList[end].type == FeedBehaviourType::Print;
                     ++end)
                    if (PrintItem* item = _feedBehaviourList[end].item; item && item->rectTransform())
                        sum += item->rectTransform()->rect().height;
                const int fedLines = static_cast<int>(end - i);
                i = end - 1;
                engine::RectTransform* paper = _paper.get();
                if (!paper) break;
                const engine::Vector3 from = paper->transform().localPosition();
                const float toY = from.y + sum;
                const float duration = sum / _feedSpeedPerSeconds;
                float elapsed = 0;
                // A height of 50 at speed 100 takes 0.5 s; with frames of 0.2 s, t runs 0.4, 0.8,
                // 1, the clamp stopping the overshoot. The inclusive test gives a zero duration
                // one pass as well, with t set to 1 instead of dividing by zero.
                while (elapsed <= duration) {
                    elapsed += engine::Time::unscaledDeltaTime();
                    const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
                    // Fetched again on each pass, since the paper may go away during the frame's
                    // wait. This break leaves only the slide, so the run is still counted as fed.
                    if ((paper = _paper.get()) == nullptr) break;
                    paper->transform().set_localPosition({from.x, from.y + (toY - from.y) * t, from.z});
                    co_await engine::NextFrame{};
                }
                _fedItemCount += fedLines;
                break;
            }
            case FeedBehaviourType::Wait:
                if (entry.playKeyStrokeSE) PlaySound(_keyStrokeSoundKey);
                if (entry.PlayKeyStrokeAnimation)
                    if (engine::Animator* animator = _animator.get())
                        animator->SetTrigger(_keyStrokeTriggerName);
                // Timed by WaitForSeconds, while slides use unscaled time and animation waits the
                // realtime kind, so a changed time scale affects only these pauses.
                if (entry.wait > 0) co_await engine::WaitForSeconds(entry.wait);
                break;
            case FeedBehaviourType::DisplayNum:
                SetDisplayNum(entry.displayNum);
                break;
            case FeedBehaviourType::Animation:
                if (engine::Animator* animator = _animator.get())
                    animator->SetTrigger(entry.animationTrigger);
                // Without a positive wait the next entry follows in the same frame as the trigger.
                if (entry.wait > 0) {
                    animationWait = engine::WaitForSecondsRealtime(entry.wait);
                    co_await animationWait;
                }
                break;
        }
        ++i;
    }
    // Only the queue is emptied; the printed lines stay, and the next feed begins with what is
    // queued after this point.
    _feedBehaviourList.clear();
}

}  // namespace morvella
