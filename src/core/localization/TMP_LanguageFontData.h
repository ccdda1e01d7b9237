#pragma once
// One font role of a language: the font and the material (text style) drawn with it.

#include <memory>

#include "engine/render/Render.h"
#include "engine/ui/UI.h"

namespace morvella {

struct TMP_LanguageFontData {
    std::shared_ptr<engine::FontAsset> font;
    std::shared_ptr<engine::Material> mat;

    void Reflect(engine::Reflector& r) { r("font", font)("mat", mat); }
};

}  // namespace morvella
