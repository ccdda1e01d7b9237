#pragma once
// A menu bar of the HUD or the map (the stage's header and photo menus among them): shown and
// hidden with or without its animation, its controls switched on and off. The base does
// nothing; the scene file places the real menu.

#include "engine/scene/Component.h"

namespace morvella {

class BaseMenu : public engine::Component {
public:
    virtual void Show() {}
    virtual void ShowImmediate() {}
    virtual void Hide() {}
    virtual void HideImmediate() {}
    /// Makes the menu take input again.
    virtual void TurnUIElementOn() {}
    /// Makes the menu ignore input.
    virtual void TurnUIElementOff() {}
};

}  // namespace morvella
