#pragma once
// The stage HUD: hands the rest of the stage the displays placed in the stage scene. Each
// accessor is none when the scene has none.
//
//   {"type": "MainSceneUI", "_comboUI": "HUD/Combo"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "ui/BaseMainSceneComboUI.h"

namespace morvella {

class MainSceneUI : public Global::Singleton<MainSceneUI> {
public:
    BaseMainSceneComboUI* comboUI() const { return _comboUI.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseMainSceneComboUI> _comboUI;
};

}  // namespace morvella
