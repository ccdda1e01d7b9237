#pragma once
// The map screen's holder: its top and bottom menu bars, the pointing hand and the chapter
// title banner, each none when the scene sets none.
//
//   {"type": "MapSceneScreenUI", "_topMenu": "UI/Top", "_bottomMenu": "UI/Bottom",
//    "_handArrowController": "UI/Hand", "_subtitle": "UI/Subtitle"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/BaseMenu.h"
#include "ui/HandArrowController.h"
#include "ui/forms/SubtitleForm.h"

namespace morvella {

class MapSceneScreenUI : public Global::Singleton<MapSceneScreenUI> {
public:
    BaseMenu* topMenu() const { return _topMenu.get(); }
    BaseMenu* bottomMenu() const { return _bottomMenu.get(); }
    HandArrowController* handArrowController() const { return _handArrowController.get(); }
    SubtitleForm* subtitle() const { return _subtitle.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseMenu> _topMenu;
    engine::Ref<BaseMenu> _bottomMenu;
    engine::Ref<HandArrowController> _handArrowController;
    engine::Ref<SubtitleForm> _subtitle;
};

}  // namespace morvella
