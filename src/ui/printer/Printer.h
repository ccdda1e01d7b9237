#pragma once
// The till printer: each printed line is made from its template under the item parent and
// grows the paper at once; the feed then scrolls the paper out run by run on real time,
// clicks a key at each wait (game time), updates the number display and fires animator
// triggers. Sounds go through the sound-effect player by key.
//
//   {"type": "Printer", "_paper": "./Paper", "_itemParent": "./Paper/Items",
//    "_textItemTemplate": "./Templates/Text", "_columnItemTemplate": "./Templates/Column",
//    "_imageItemTemplate": "./Templates/Logo", "_logoSprite": "sprites/ReceiptLogo",
//    "_monetaryUnitKey": "MONETARY_UNIT", "_keyStrokeSoundKey": "Key Stroke", ...}

#include <memory>
#include <string>
#include <vector>

#include "core/sound/CommonSoundKey.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/BasePrinter.h"
#include "ui/printer/PrintItem.h"

namespace morvella {

enum class FeedBehaviourType : std::int32_t {
    Print = 0,
    Wait = 1,
    DisplayNum = 2,
    Animation = 3,
};

/// One queued step of a feed.
struct FeedBehaviour {
    FeedBehaviourType type = FeedBehaviourType::Print;
    PrintItem* item = nullptr;
    float wait = 0;
    int displayNum = 0;
    std::string animationTrigger;
    bool playKeyStrokeSE = false;
    bool PlayKeyStrokeAnimation = false;
};

class Printer : public BasePrinter {
public:
    void EraseAllItems() override;
    void SetInitialLength() override;
    void PrintLogo() override;
    void PrintText(const std::string& text, PrintOption option) override;
    void PrintText(LocalizationKey key, PrintOption option) override;
    void PrintTextWithNum(LocalizationKey key, int num, PrintOption option) override;
    void PrintColumn(LocalizationKey key, int num, int value) override;
    void PrintBorder() override;
    void LineBreak() override;
    void SetScrollActive(bool active) override;
    void SetDisplayNum(int num) override;
    engine::Button* GetRetryButton() const override { return _retryButton.get(); }
    engine::Button* GetMapButton() const override { return _mapButton.get(); }
    engine::Button* GetShareButton() const override { return _shareButton.get(); }
    void Show() override;
    void Hide() override;
    void TurnButtonOn() override;
    void TurnButtonOff() override;
    /// One feed at a time: a second one started while the first runs warns and ends at once.
    engine::Routine Feed() override;
    void AddPrintBehaviour(PrintItem* item) override;
    void AddWaitBehaviour(float wait) override;
    void AddDisplayNumBehaviour(int num) override;
    void AddAnimationBehaviour(const std::string& trigger, float wait) override;
    void ClearBehaviours() override { _feedBehaviourList.clear(); }

    /// Animation events of the printer's animations.
    void HandleShowCashierEvent();
    void HandleCalculateTotalEvent();
    void OnKeyStrokeSound();

    /// A column as one text: {0} label, {1} styled count or empty, {2} amount cell.
    std::string ColumnText(const std::string& label, int num, int value) const;
    /// The height of the lines not fed yet, and how many lines have been fed since the erase.
    float UnfedHeight() const;
    int fedItemCount() const { return _fedItemCount; }
    /// Starts the feed on the printer itself.
    engine::RoutineHandle StartFeed();
    /// The text in the option's style; an option outside 0..2 leaves it as it is.
    std::string StyleText(const std::string& text, PrintOption option) const;

    const std::vector<PrintItem*>& printedItemList() const { return _printedItemList; }
    const std::vector<FeedBehaviour>& feedBehaviourList() const { return _feedBehaviourList; }
    engine::RectTransform* paper() const { return _paper.get(); }
    bool feeding() const { return *_feeding; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    PrintItem* CreateLine(PrintItem* itemTemplate);
    void AddLine(PrintItem* item);
    std::string StyledNumber(int num) const;
    std::string TextOf(LocalizationKey key) const;
    void PlaySound(const CommonSoundKey& key) const;

    engine::Ref<engine::RectTransform> _paper;
    engine::Ref<engine::RectTransform> _itemParent;
    engine::Ref<PrintItem> _textItemTemplate;
    engine::Ref<morvella::PrintColumn> _columnItemTemplate;
    engine::Ref<PrintItem> _imageItemTemplate;
    float _feedSpeedPerSeconds = 100;
    float _lineBreackFeedAmount = 50;
    engine::Ref<engine::ScrollRect> _paperScrollRect;
    std::string _numberTextFormat = "<b><size=130%><font=\"BebasNeue Regular SDF\">{0}</font></size></b>";
    std::string _normalTextFormat = "<align=center>{0}";
    std::string _headerTextFormat = "<align=center>{0}";
    std::string _highlightTextFormat = "<align=center>{0}";
    std::string _withNumTextFormat = "<align=center>{1} {0}";
    std::string _columnTextFormat = "<align=left>{0} {1}<line-height=0.1>\n<align=right>{2}";
    std::string _columnNumTextFormat = "x {0}";
    // The unit, then the styled amount, so that an unauthored printer still shows amounts.
    std::string _columnValueTextFormat = "{0}{1}";
    std::string _borderText = "<align=center>----------";
    LocalizationKey _monetaryUnitKey;
    std::shared_ptr<engine::Sprite> _logoSprite;
    engine::Ref<engine::Text> _displayText;
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _mapButton;
    engine::Ref<engine::Button> _shareButton;
    engine::Ref<engine::Animator> _animator;
    std::string _showTriggerName = "Show";
    std::string _hideTriggerName = "Hide";
    std::string _turnButtonOnTriggerName = "TurnButtonOn";
    std::string _turnButtonOffTriggerName = "TurnButtonOff";
    std::string _keyStrokeTriggerName = "KeyStroke";
    CommonSoundKey _keyStrokeSoundKey;
    CommonSoundKey _registeringSoundKey;

    engine::Vector2 _initialSizeDelta;
    engine::Vector3 _initialPosition;
    std::vector<PrintItem*> _printedItemList;
    std::vector<FeedBehaviour> _feedBehaviourList;
    int _fedItemCount = 0;
    // Shared with the running feed, which clears it when it ends or is stopped.
    std::shared_ptr<bool> _feeding = std::make_shared<bool>(false);
};

}  // namespace morvella
