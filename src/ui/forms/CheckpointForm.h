#pragma once
// The map's checkpoint card, opened by a tap on a checkpoint pin: the coins it requires, its
// text, and Yes and No when the route has reached it and the coins collected over all stages
// suffice, else a single button (answer Skip). On Yes the card itself passes the checkpoint:
// the save update, its "Clear" animation, the pins' hide, then the unlock of what follows;
// only then does it hide.
//
//   {"type": "CheckpointForm", "_root": "./Root", "_singleButtonParent": "./Root/Card/Single",
//    "_twoButtonParent": "./Root/Card/Two", "_singleButton": "./Root/Card/Single/Wait",
//    "_starNumLabel": "./Root/Card/Coins"}

#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/forms/ConditionForm.h"

namespace morvella {

class MapWaypointData;

class CheckpointForm : public ConditionForm {
public:
    const std::shared_ptr<MapWaypointData>& selected() const { return _selected; }
    engine::SceneObject* singleButtonParent() const { return _singleButtonParent.get(); }
    engine::SceneObject* twoButtonParent() const { return _twoButtonParent.get(); }
    engine::Button* singleButton() const { return _singleButton.get(); }
    engine::Text* starNumLabel() const { return _starNumLabel.get(); }

    bool CheckIfShowable() override;
    void OnBeganToShow() override;
    engine::Routine Process() override;

    /// The furthest waypoint reached stands at or after the checkpoint in the route's raw order.
    bool IsReached() const;
    /// The coins collected over all stages reach the checkpoint's requirement.
    bool IsStarsEnough() const;
    void SetContentText();
    void SetButton();
    void ShowButton(bool single, bool two);
    void OnClickedSingleButton();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    /// Steps 3 to 8 of passing the checkpoint.
    engine::Routine PassCheckpoint(const std::shared_ptr<MapWaypointData>& checkpoint);

    engine::Ref<engine::SceneObject> _singleButtonParent;
    engine::Ref<engine::SceneObject> _twoButtonParent;
    engine::Ref<engine::Button> _singleButton;
    engine::Ref<engine::Text> _starNumLabel;
    std::string _clearTriggerName = "Clear";
    float _clearAnimationTime = 2;
    float _railedPathDelay = 0.5f;
    float _railPathDelayForNextCheckpoint = 2;
    std::shared_ptr<MapWaypointData> _selected;
};

}  // namespace morvella
