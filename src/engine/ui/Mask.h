#pragma once
// Clips what the elements below it draw to its rectangle (on screen, the rectangle's box),
// and keeps pointers outside it from reaching them: the viewport of a scroll view. With
// `_showMaskGraphic` off, a graphic on the mask's own object is not drawn (it still takes hits).

#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic() const { return _showMaskGraphic; }
    void set_showMaskGraphic(bool show) { _showMaskGraphic = show; }
    void Reflect(Reflector& r) override { r("_showMaskGraphic", _showMaskGraphic); }

private:
    bool _showMaskGraphic = true;
};

}  // namespace engine
