#pragma once
// The stage's header bar: the pause button, the coin count carried on from the saved total and
// the people in the chain (on the bar and, for joins only, in mid-screen).
//
//   {"type": "MainSceneHeaderMenu", "group": ".", "animator": ".", "_pauseButton": "./Pause",
//    "_coinNumDisplay": "./Coins", "_peopleNumDisplay": "./People",
//    "_middleScreenPeopleNumDisplay": "HUD/MiddlePeople"}
//   {"type": "MainSceneCoinDisplay", "_animator": ".", "_numberLabel": "./Label"}
//   {"type": "MainScenePeopleDisplay", "_animator": ".", "_numberLabel": "./Label",
//    "_ignoreNumLessThan": 2}

#include <string>

#include "engine/animation/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/AnimationMenu.h"

namespace morvella {

class PeltoCharacter;
class CollectionItem;

class MainSceneCoinDisplay : public engine::Component {
public:
    /// Shows `num` without the trigger.
    void SetNum(int num);
    /// Fires the coin trigger and shows `num`.
    void AddCoin(int num);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Animator> _animator;
    std::string _coinGetTrigger = "Coin_Add";
    engine::Ref<engine::Text> _numberLabel;
};

class MainScenePeopleDisplay : public engine::Component {
public:
    void SetNum(int num);
    /// Both do nothing below `ignoreNumLessThan` or without a trigger name.
    void AttachPeople(int num);
    void DetachPeople(int num);

    int ignoreNumLessThan() const { return _ignoreNumLessThan; }
    void Reflect(engine::Reflector& r) override;

private:
    void Fire(const std::string& trigger, int num);

    engine::Ref<engine::Animator> _animator;
    std::string _attachPeopleTrigger = "People_Add";
    std::string _detachPeopleTrigger = "People_Remove";
    engine::Ref<engine::Text> _numberLabel;
    int _ignoreNumLessThan = 0;
};

class MainSceneHeaderMenu : public AnimationMenu {
public:
    engine::Button* pauseButton() const { return _pauseButton.get(); }
    MainSceneCoinDisplay* coinNumDisplay() const { return _coinNumDisplay.get(); }
    MainScenePeopleDisplay* peopleNumDisplay() const { return _peopleNumDisplay.get(); }
    MainScenePeopleDisplay* middleScreenPeopleNumDisplay() const {
        return _middleScreenPeopleNumDisplay.get();
    }
    int coinNum() const { return _coinNum; }

    /// The pause button's click: pauses, shows the pause form, resumes when it has hidden.
    void OnClickedPauseButton();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine PauseProcess();
    void OnGetCollectionItem(CollectionItem* item);
    void OnConnectCharacter(PeltoCharacter* character);
    void OnDisconnectCharacter(PeltoCharacter* character);

    engine::Ref<engine::Button> _pauseButton;
    engine::Ref<MainSceneCoinDisplay> _coinNumDisplay;
    engine::Ref<MainScenePeopleDisplay> _peopleNumDisplay;
    engine::Ref<MainScenePeopleDisplay> _middleScreenPeopleNumDisplay;
    int _coinNum = 0;
};

}  // namespace morvella
