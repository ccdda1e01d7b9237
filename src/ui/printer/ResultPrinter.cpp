/*
 * Turns print calls into receipt lines: a template is copied under the text parent, its labels are
 * filled, and its feed amount is added to the height the receipt body is heading for. Update then
 * moves the body towards that height frame by frame, so printing returns at once. Awake sets the
 * starting height and has to run before the first line. The cashier, animator and sound classes
 * pass calls on to other objects and skip absent ones, while the event provider turns clicks and
 * animation events into streams.
 */
#include "ui/printer/ResultPrinter.h"

#include "audio/BaseSEPlayer.h"
#include "core/helpers/CompositeFormatter.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PrintTextItem);
MV_REGISTER_COMPONENT(BaseResultPrinter);
MV_REGISTER_COMPONENT(ResultPrinter);
MV_REGISTER_COMPONENT(BaseResultCashier);
MV_REGISTER_COMPONENT(ResultCashier);
MV_REGISTER_COMPONENT(BaseResultAnimator);
MV_REGISTER_COMPONENT(ResultAnimator);
MV_REGISTER_COMPONENT(BaseResultEventProvider);
MV_REGISTER_COMPONENT(ResultEventProvider);
// Animation events find these three by their registered names, so a renamed method no longer
// answers animations that still use the old name.
MV_REGISTER_METHOD(ResultEventProvider, HandleShowCashierEvent);
MV_REGISTER_METHOD(ResultEventProvider, HandleCalculateTotalEvent);
MV_REGISTER_METHOD(ResultEventProvider, OnKeyStrokeSound);
MV_REGISTER_COMPONENT(BaseResultSoundPlayer);
MV_REGISTER_COMPONENT(ResultSoundPlayer);
MV_REGISTER_COMPONENT(BaseResultCore);
MV_REGISTER_COMPONENT(ResultCore);
MV_REGISTER_COMPONENT(ResultUI);
MV_REGISTER_COMPONENT(ResultCoreTester);
MV_REGISTER_COMPONENT(ResultPrinterTester);
MV_REGISTER_COMPONENT(ReceiptPrintedItem);

// One slot shared by all cores. Being a Ref, it reads as null after its core is destroyed, where a
// plain pointer would dangle.
engine::Ref<BaseResultCore> BaseResultCore::_instance;

// ---- line template -------------------------------------------------------------------------

void PrintTextItem::Reflect(engine::Reflector& r) {
    r("FeedAmount", _FeedAmount)("text1", _text1)("text2", _text2)("text3", _text3);
    r("localizedText1", _localizedText1)("localizedText2", _localizedText2)("localizedText3",
                                                                            _localizedText3);
}

engine::Text* PrintTextItem::text(int i) const {
    return i == 0 ? _text1.get() : i == 1 ? _text2.get() : i == 2 ? _text3.get() : nullptr;
}

TMPLocalizedText* PrintTextItem::localizedText(int i) const {
    return i == 0   ? _localizedText1.get()
           : i == 1 ? _localizedText2.get()
           : i == 2 ? _localizedText3.get()
                    : nullptr;
}

// ---- printer -------------------------------------------------------------------------------

namespace {

// Writes nothing when the item is null, the index is outside 0..2 or the template has no label
// there, so a template may carry fewer labels than its print method fills.
void SetLabel(PrintTextItem* item, int i, const std::string& text) {
    if (engine::Text* label = item ? item->text(i) : nullptr) label->set_text(text);
}

}  // namespace

void ResultPrinter::Reflect(engine::Reflector& r) {
    r("receiptBody", _receiptBody)("textItemParent", _textItemParent)("lineTextItem", _lineTextItem)(
        "ItemTotal", _ItemTotal)("LabelingTextItem", _LabelingTextItem)("BorderTextItem", _BorderTextItem)(
        "SpaceTextItem", _SpaceTextItem)("BigTextItem", _BigTextItem);
    r("InitialReceiptHeight", _InitialReceiptHeight)("ReceiptFeedTime", _ReceiptFeedTime)(
        "ReceiptFeedSpeedCurve", _ReceiptFeedSpeedCurve)("defaultSpaceSize", _defaultSpaceSize);
}

void ResultPrinter::Awake() {
    // Start and target are both the initial height, so the first Feed adds to it: with 100 and a
    // line of 50, the target becomes 150.
    _feedIntrp = IntrpFloat(_InitialReceiptHeight, _InitialReceiptHeight);
    // The proc keeps a pointer to the member, not a copy, so later changes to the curve take
    // effect. For a run from 100 with a difference of 50, a curve value of 0.5 gives 125.
    const engine::AnimationCurve* curve = &_ReceiptFeedSpeedCurve;
    _feedIntrp.set_proc(
        [curve](float from, float difference, float t) { return from + curve->Evaluate(t) * difference; });
    _feedIntrp.SetDelay(_ReceiptFeedTime);
    SetBodyHeight(_InitialReceiptHeight);
}

void ResultPrinter::Update() {
    if (!_feedIntrp.NeedUpdate()) return;
    // The tween moves on before its value is read; the other way round the body would lag one
    // frame. deltaTime is game time, so a time scale of 0 halts the paper.
    _feedIntrp.Update(engine::Time::deltaTime());
    SetBodyHeight(_feedIntrp.value());
}

void ResultPrinter::SetBodyHeight(float height) {
    if (engine::RectTransform* body = _receiptBody.get()) {
        // The whole size is read and written back so that the width stays as it was.
        engine::Vector2 size = body->sizeDelta();
        size.y = height;
        body->set_sizeDelta(size);
    }
}

void ResultPrinter::Feed(float amount) {
    // Starts from the height shown now but extends the old target, so a line printed during a run
    // loses nothing. At 120 on the way from 100 to 150, a feed of 50 makes a run from 120 to 200.
    _feedIntrp.SetFromAndTo(_feedIntrp.value(), _feedIntrp.to() + amount);
    _feedIntrp.SetDelay(_ReceiptFeedTime);
    _feedIntrp.Interpolate();
}

PrintTextItem* ResultPrinter::Create(PrintTextItem* itemTemplate) {
    // A missing template yields null, and the print methods then add no line and feed no paper.
    if (!itemTemplate) return nullptr;
    engine::RectTransform* parent = _textItemParent.get();
    engine::SceneObject* created =
        engine::Instantiate(itemTemplate->sceneObject(), parent ? &parent->transform() : nullptr);
    // The copy takes over the template's active state, and a template may be kept inactive to stay
    // out of sight.
    created->SetActive(true);
    auto* item = created->GetComponent<PrintTextItem>();
    // Localization goes first: a caller that sets label 0 afterwards replaces the localized text,
    // while border and space lines, which set none, keep it.
    if (item)
        if (TMPLocalizedText* localized = item->localizedText(0)) localized->ApplySelf();
    return item;
}

void ResultPrinter::PrintLine(const std::string& text) {
    PrintTextItem* item = Create(_lineTextItem.get());
    if (!item) return;
    SetLabel(item, 0, text);
    Feed(item->FeedAmount());
}

void ResultPrinter::PrintLine(const std::string& text, PrintAlignment alignment) {
    PrintTextItem* item = Create(_lineTextItem.get());
    if (!item) return;
    SetLabel(item, 0, text);
    // Aligns the copy's label, so the template and later lines keep their own alignment. A value
    // other than Left or Right centres the text.
    if (engine::Text* label = item->text(0))
        label->set_alignment(alignment == PrintAlignment::Left    ? engine::TextAnchor::MiddleLeft
                             : alignment == PrintAlignment::Right ? engine::TextAnchor::MiddleRight
                                                                  : engine::TextAnchor::MiddleCenter);
    Feed(item->FeedAmount());
}

void ResultPrinter::PrintItemTotalLabel(const std::string& label, int count, int total) {
    PrintTextItem* item = Create(_ItemTotal.get());
    if (!item) return;
    SetLabel(item, 0, label);
    // Label 1 takes the total and label 2 the count, the reverse of the parameter order: count 3
    // and total 450 give "$450" and "x 3".
    SetLabel(item, 1, "$" + std::to_string(total));
    SetLabel(item, 2, "x " + std::to_string(count));
    Feed(item->FeedAmount());
}

void ResultPrinter::PrintLabelingNum(const std::string& label, const std::string& numStr) {
    PrintTextItem* item = Create(_LabelingTextItem.get());
    if (!item) return;
    SetLabel(item, 0, label);
    SetLabel(item, 1, numStr);
    Feed(item->FeedAmount());
}

void ResultPrinter::PrintSpace() {
    PrintTextItem* item = Create(_SpaceTextItem.get());
    if (item) Feed(item->FeedAmount());
}

void ResultPrinter::PrintSpace(float /*size*/) {
    PrintSpace();
}

void ResultPrinter::PrintBorder() {
    PrintTextItem* item = Create(_BorderTextItem.get());
    if (item) Feed(item->FeedAmount());
}

void ResultPrinter::PrintBigText(const std::string& text) {
    PrintTextItem* item = Create(_BigTextItem.get());
    if (!item) return;
    SetLabel(item, 0, text);
    Feed(item->FeedAmount());
}

// ---- cashier, animator, events, sounds -------------------------------------------------------

void ResultCashier::Reflect(engine::Reflector& r) {
    r("indicator", _indicator)("receiptScrollRect", _receiptScrollRect);
}

void ResultCashier::SetIndicatorText(const std::string& text) {
    if (engine::Text* indicator = _indicator.get()) indicator->set_text(text);
}

void ResultCashier::MakeReceiptScroll() {
    // Nothing in this class disables the scroll rect again, so it has to be authored disabled if
    // the receipt is to stay put until this call.
    if (engine::ScrollRect* scroll = _receiptScrollRect.get()) scroll->set_enabled(true);
}

void ResultAnimator::Reflect(engine::Reflector& r) {
    r("animator", _animator)("bonusNumLabel", _bonusNumLabel)("ShowTriggerName", _ShowTriggerName)(
        "BonusTriggerName", _BonusTriggerName)("ScoreTriggerName", _ScoreTriggerName)("RetryTriggerName",
                                                                                      _RetryTriggerName);
}

void ResultAnimator::Fire(const std::string& trigger) {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(trigger);
}

void ResultAnimator::ShowCashier() {
    Fire(_ShowTriggerName);
}

void ResultAnimator::ShowBonus(int num) {
    // The label is filled before the trigger fires, so the animation does not start on the
    // previous count; 3 reads "x3".
    if (engine::Text* label = _bonusNumLabel.get()) label->set_text("x" + std::to_string(num));
    Fire(_BonusTriggerName);
}

void ResultAnimator::PlayScoreAnimation() {
    Fire(_ScoreTriggerName);
}

void ResultAnimator::ActivateRetryButton() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool("RetryButton", true);
}

void ResultEventProvider::Reflect(engine::Reflector& r) {
    r("retryButton", _retryButton)("quitButton", _quitButton);
}

void ResultEventProvider::Awake() {
    // The listeners hold a Ref instead of this, since a button can outlive the provider; a click
    // after the provider is gone then finds null and is dropped.
    engine::Ref<ResultEventProvider> self(this);
    if (engine::Button* retry = _retryButton.get())
        retry->onClick().AddListener([self] {
            if (ResultEventProvider* p = self.get()) p->_retry.OnNext();
        });
    if (engine::Button* quit = _quitButton.get())
        quit->onClick().AddListener([self] {
            if (ResultEventProvider* p = self.get()) p->_quit.OnNext();
        });
}

void ResultSoundPlayer::Reflect(engine::Reflector& r) {
    r("keyStrokeSoundName", _keyStrokeSoundName)("registeringSoundName", _registeringSoundName);
}

void ResultSoundPlayer::PlayKeyStroke() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_keyStrokeSoundName);
}

void ResultSoundPlayer::PlayRegistering() {
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE(_registeringSoundName);
}

// ---- core and holders -------------------------------------------------------------------------

void ResultCore::Reflect(engine::Reflector& r) {
    r("printer", _printer)("cashier", _cashier)("animator", _animator)("eventProvider", _eventProvider)(
        "soundPlayer", _soundPlayer);
}

void ResultCore::ActivateResult() {
    // Fires the animator's show trigger. The provider's OnShowCashier is raised separately, by an
    // animation event, so this call returning does not mean the cashier has arrived.
    if (BaseResultAnimator* animator = _animator.get()) animator->ShowCashier();
}

void ResultUI::Reflect(engine::Reflector& r) {
    r("retryButton", _retryButton)("mapButton", _mapButton);
}

void ResultCoreTester::Reflect(engine::Reflector& r) {
    r("core", _core);
}

void ResultPrinterTester::Reflect(engine::Reflector& r) {
    r("printer", _printer)("testString", _testString)("testNum", _testNum)("alignment", _alignment)("size",
                                                                                                    _size);
}

void ReceiptPrintedItem::Reflect(engine::Reflector& r) {
    r("nameLabel", _nameLabel)("scoreLabel", _scoreLabel)("feedAmount", _feedAmount);
}

void ReceiptPrintedItem::SetScore(const std::string& name, int score) {
    if (engine::Text* label = _nameLabel.get()) label->set_text(name);
    if (engine::Text* label = _scoreLabel.get()) label->set_text("$" + std::to_string(score));
}

void ReceiptPrintedItem::SetText(const std::string& text, engine::TextAnchor alignment) {
    // Uses the name label alone; a score written earlier by SetScore stays on its own label, and
    // the alignment set here stays for later texts.
    if (engine::Text* label = _nameLabel.get()) {
        label->set_text(text);
        label->set_alignment(alignment);
    }
}

}  // namespace morvella
