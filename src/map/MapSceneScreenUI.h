#pragma once
// The map screen's holder: its top and bottom menu bars, the pointing hand and the chapter
// title banner, each none when the scene sets none.
//
//   {"type": "MapSceneScreenUI", "_topMenu": "UI/Top", "_bottomMenu": "UI/Bottom"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/BaseMenu.h"
#include "ui/forms/BaseAnimationForm.h"

namespace morvella {

class MapSceneScreenUI : public Global::Singleton<MapSceneScreenUI> {
public:
    BaseMenu* topMenu() const { return _topMenu.get(); }
    BaseMenu* bottomMenu() const { return _bottomMenu.get(); }
    BaseAnimationForm* subtitle() const { return _subtitle.get(); }
    void SelectChapter(int /*chapterIdx*/) {}

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseMenu> _topMenu;
    engine::Ref<BaseMenu> _bottomMenu;
    engine::Ref<BaseAnimationForm> _subtitle;
};

}  // namespace morvella
