#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(CanvasScaler);

float CanvasScaler::ScaleFor(Vector2 pixels) const {
    if (_scaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1.0f;
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0)
        return 1.0f;
    // Blend in log space, so that halfway between width and height is a fair middle.
    float byWidth = std::log2(pixels.x / _referenceResolution.x);
    float byHeight = std::log2(pixels.y / _referenceResolution.y);
    // A portrait layout on a landscape screen: matched by width it would lose its top and
    // bottom, so it is shown whole, with room at its sides.
    if (pixels.x > pixels.y && _referenceResolution.x < _referenceResolution.y)
        return std::exp2(std::min(byWidth, byHeight));
    return std::exp2(Mathf::LerpUnclamped(byWidth, byHeight, Mathf::Clamp01(_match)));
}

void CanvasScaler::Reflect(Reflector& r) {
    r("_scaleMode", _scaleMode)("_referenceResolution", _referenceResolution)("_matchWidthOrHeight", _match);
    r("_scaleFactor", _scaleFactor)("_dynamicPixelsPerUnit", _dynamicPixelsPerUnit);
}

}  // namespace engine
