/*
 * Splits the result screen into parts behind base classes whose virtual methods do nothing or
 * return null or an empty stream, so callers can work with the bases alone. The way in is
 * BaseResultCore::Instance(), filled by the core's Awake; from it a caller takes the parts, which
 * are null if not assigned. ActivateResult starts the show animation, the event provider reports
 * clicks and animation moments, and the caller answers through the printer, cashier, animator and
 * sound player. These parts hold no references to one another, so the order of a result is up to
 * the caller.
 */
#pragma once
// The earlier end-of-stage receipt, kept beside the printer in use: a result core that hands
// out its printer, cashier, animator, event provider and sound player; a printer whose
// receipt grows by each line's feed amount in a short eased tween on game time; and the
// earlier receipt line. No scene of the game flow places them.
//
//   {"type": "ResultPrinter", "receiptBody": "./Receipt", "textItemParent": "./Receipt/Lines",
//    "lineTextItem": "./Templates/Line", "SpaceTextItem": "./Templates/Space", ...}

#include <string>

#include "core/interp/IntrpFloat.h"
#include "core/localization/LocalizationKey.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace morvella {

enum class PrintAlignment : std::int32_t { Left = 0, Right = 1, Center = 2 };

/// A line template of the earlier receipt: how far it feeds and up to three labels.
class PrintTextItem : public engine::Component {
public:
    float FeedAmount() const { return _FeedAmount; }
    engine::Text* text(int i) const;
    TMPLocalizedText* localizedText(int i) const;

    void Reflect(engine::Reflector& r) override;

private:
    // Added to the receipt's height per line. At the default 0 a line appears but the receipt does
    // not grow for it.
    float _FeedAmount = 0;
    // Reached by index 0 to 2. The item-total line fills all three, the labelled number the first
    // two, plain and big lines the first.
    engine::Ref<engine::Text> _text1, _text2, _text3;
    engine::Ref<TMPLocalizedText> _localizedText1, _localizedText2, _localizedText3;
};

// A do-nothing base: a printer overrides what it can print, and other calls pass without effect or
// error.
class BaseResultPrinter : public engine::Component {
public:
    virtual void Print(LocalizationKey) {}
    virtual void Print(LocalizationKey, int /*num*/, int /*total*/) {}
    virtual void PrintLine(const std::string&) {}
    // PrintAlignment is a scoped enum and does not convert to or from bool, so this overload and
    // the next are not confused.
    virtual void PrintLine(const std::string&, bool /*isLocalized*/) {}
    virtual void PrintLine(const std::string&, PrintAlignment) {}
    virtual void PrintItemTotalLabel(const std::string& /*label*/, int /*count*/, int /*total*/) {}
    virtual void PrintLabelingNum(const std::string& /*label*/, const std::string& /*numStr*/) {}
    virtual void PrintSpace() {}
    virtual void PrintSpace(float /*size*/) {}
    virtual void PrintBorder() {}
    virtual void PrintBigText(const std::string&) {}
};

// A new kind of line follows the same pattern as the others: Create, set the labels, then Feed
// with the item's amount, and feed nothing when Create returns null.
class ResultPrinter : public BaseResultPrinter {
public:
    using BaseResultPrinter::Print;
    using BaseResultPrinter::PrintLine;
    // An override hides the base overloads of the same name. The using line above keeps the bool
    // form callable on a ResultPrinter; without it PrintLine(text, true) would not compile here.
    void PrintLine(const std::string& text) override;
    void PrintLine(const std::string& text, PrintAlignment alignment) override;
    void PrintItemTotalLabel(const std::string& label, int count, int total) override;
    void PrintLabelingNum(const std::string& label, const std::string& numStr) override;
    void PrintSpace() override;
    /// Feeds the space template's own amount, whatever the size.
    void PrintSpace(float size) override;
    void PrintBorder() override;
    void PrintBigText(const std::string& text) override;

    // value() is the height shown now and to() the height for all lines printed so far; they agree
    // when the receipt is at rest.
    const IntrpFloat& feedIntrp() const { return _feedIntrp; }
    engine::RectTransform* textItemParent() const { return _textItemParent.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    /// A line from the template under the parent, its first label's localization applied.
    PrintTextItem* Create(PrintTextItem* itemTemplate);
    void Feed(float amount);
    void SetBodyHeight(float height);

    engine::Ref<engine::RectTransform> _receiptBody;
    engine::Ref<engine::RectTransform> _textItemParent;
    engine::Ref<PrintTextItem> _lineTextItem, _ItemTotal, _LabelingTextItem, _BorderTextItem, _SpaceTextItem,
        _BigTextItem;
    // The base that feeds add to: 100 and three lines of 50 end at 250.
    float _InitialReceiptHeight = 100;
    float _ReceiptFeedTime = 0.25f;
    // Maps progress to the share of the way covered. It should reach 1 at time 1: a value of 0.9
    // there would put a run from 100 to 150 at 145.
    engine::AnimationCurve _ReceiptFeedSpeedCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float _defaultSpaceSize = 50;
    // Declared after the curve that its proc points at, so it is destroyed before it.
    IntrpFloat _feedIntrp;
};

class BaseResultCashier : public engine::Component {
public:
    virtual void SetIndicatorText(const std::string&) {}
    virtual void MakeReceiptScroll() {}
};

class ResultCashier : public BaseResultCashier {
public:
    void SetIndicatorText(const std::string& text) override;
    void MakeReceiptScroll() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Text> _indicator;
    engine::Ref<engine::ScrollRect> _receiptScrollRect;
};

class BaseResultAnimator : public engine::Component {
public:
    virtual void ShowCashier() {}
    virtual void ShowBonus(int /*num*/) {}
    virtual void PlayScoreAnimation() {}
    virtual void ActivateRetryButton() {}
};

class ResultAnimator : public BaseResultAnimator {
public:
    void ShowCashier() override;
    void ShowBonus(int num) override;
    void PlayScoreAnimation() override;
    void ActivateRetryButton() override;
    void Reflect(engine::Reflector& r) override;

private:
    void Fire(const std::string& trigger);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Text> _bonusNumLabel;
    // These must match the parameter names in the animator, which is where a trigger takes effect.
    std::string _ShowTriggerName = "Show";
    std::string _BonusTriggerName = "Bonus";
    std::string _ScoreTriggerName = "Score";
    std::string _RetryTriggerName = "RetryButton";
};

class BaseResultEventProvider : public engine::Component {
public:
    virtual engine::Observable<engine::Unit> OnRetry() { return {}; }
    virtual engine::Observable<engine::Unit> OnQuit() { return {}; }
    virtual engine::Observable<engine::Unit> OnShowCashier() { return {}; }
    virtual engine::Observable<engine::Unit> OnCalculateTotal() { return {}; }
    virtual engine::Observable<engine::Unit> OnKeyStroke() { return {}; }
};

// Two sources feed the streams: OnRetry and OnQuit come from button clicks wired in Awake, the
// other three from methods called by animation events.
class ResultEventProvider : public BaseResultEventProvider {
public:
    engine::Observable<engine::Unit> OnRetry() override { return _retry.AsObservable(); }
    engine::Observable<engine::Unit> OnQuit() override { return _quit.AsObservable(); }
    engine::Observable<engine::Unit> OnShowCashier() override { return _showCashier.AsObservable(); }
    engine::Observable<engine::Unit> OnCalculateTotal() override { return _calculateTotal.AsObservable(); }
    engine::Observable<engine::Unit> OnKeyStroke() override { return _keyStroke.AsObservable(); }

    /// Animation events.
    void HandleShowCashierEvent() { _showCashier.OnNext(); }
    void HandleCalculateTotalEvent() { _calculateTotal.OnNext(); }
    // Despite its name this raises the OnKeyStroke stream and plays nothing; the sound is left to
    // a listener.
    void OnKeyStrokeSound() { _keyStroke.OnNext(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _quitButton;
    // Kept private and handed out as observables, so outside code can listen but not raise an
    // event. The Unit value carries no data; the stream itself tells what happened.
    engine::Subject<engine::Unit> _retry, _quit, _showCashier, _calculateTotal, _keyStroke;
};

class BaseResultSoundPlayer : public engine::Component {
public:
    virtual void PlayKeyStroke() {}
    virtual void PlayRegistering() {}
};

class ResultSoundPlayer : public BaseResultSoundPlayer {
public:
    void PlayKeyStroke() override;
    void PlayRegistering() override;
    void Reflect(engine::Reflector& r) override;

private:
    std::string _keyStrokeSoundName;
    std::string _registeringSoundName;
};

class BaseResultCore : public engine::Component {
public:
    /// The last core that woke (null once it is gone).
    static BaseResultCore* Instance() { return _instance.get(); }
    // Null here and for an unassigned reference in ResultCore, so callers check each part before
    // use.
    virtual BaseResultPrinter* GetPrinter() const { return nullptr; }
    virtual BaseResultCashier* GetCashier() const { return nullptr; }
    virtual BaseResultAnimator* GetAnimator() const { return nullptr; }
    virtual BaseResultEventProvider* GetEventProvider() const { return nullptr; }
    virtual BaseResultSoundPlayer* GetSoundPlayer() const { return nullptr; }
    virtual void ActivateResult() {}

protected:
    // A later core replaces an earlier one. A derived class with its own Awake has to call this
    // one, or Instance() will not find it.
    void Awake() override { _instance = this; }

private:
    // When the registered core is destroyed, Instance() gives null even if an older core still
    // exists, as nothing puts that one back.
    static engine::Ref<BaseResultCore> _instance;
};

class ResultCore : public BaseResultCore {
public:
    BaseResultPrinter* GetPrinter() const override { return _printer.get(); }
    BaseResultCashier* GetCashier() const override { return _cashier.get(); }
    BaseResultAnimator* GetAnimator() const override { return _animator.get(); }
    BaseResultEventProvider* GetEventProvider() const override { return _eventProvider.get(); }
    BaseResultSoundPlayer* GetSoundPlayer() const override { return _soundPlayer.get(); }
    /// Brings the cashier in.
    void ActivateResult() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseResultPrinter> _printer;
    engine::Ref<BaseResultCashier> _cashier;
    engine::Ref<BaseResultAnimator> _animator;
    engine::Ref<BaseResultEventProvider> _eventProvider;
    engine::Ref<BaseResultSoundPlayer> _soundPlayer;
};

// Hands out two buttons and adds no listeners; either is null when not assigned.
class ResultUI : public engine::Component {
public:
    engine::Button* retryButton() const { return _retryButton.get(); }
    engine::Button* mapButton() const { return _mapButton.get(); }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _mapButton;
};

/// Fields for trying a core by hand in the editor of old; no behaviour.
class ResultCoreTester : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseResultCore> _core;
};

class ResultPrinterTester : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseResultPrinter> _printer;
    std::string _testString;
    int _testNum = 0;
    PrintAlignment _alignment = PrintAlignment::Left;
    float _size = 0;
};

/// The earliest receipt line: a name and a score.
class ReceiptPrintedItem : public engine::Component {
public:
    // The item only stores this amount; whoever adds the line has to grow the paper by it.
    float feedAmount() const { return _feedAmount; }
    /// The name, and "$" before the score, on the labels that exist.
    void SetScore(const std::string& name, int score);
    void SetText(const std::string& text, engine::TextAnchor alignment);
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Text> _nameLabel;
    engine::Ref<engine::Text> _scoreLabel;
    float _feedAmount = 50;
};

}  // namespace morvella
