#pragma once
// How big a canvas unit is on the screen. ScaleWithScreenSize (the default) fits the
// reference resolution to the screen, matching its width (0), its height (1) or a blend in
// between; a portrait reference on a landscape screen is fitted whole (the smaller of the two
// scales), whatever the match. ConstantPixelSize uses `_scaleFactor`. World-space canvases are not scaled; their
// text is drawn at `_dynamicPixelsPerUnit` pixels per unit.
//
//   {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
public:
    ScaleMode scaleMode() const { return _scaleMode; }
    void set_scaleMode(ScaleMode mode) {
        _scaleMode = mode;
        LayoutRebuilder::SettingsChanged();
    }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void set_referenceResolution(Vector2 resolution) {
        _referenceResolution = resolution;
        LayoutRebuilder::SettingsChanged();
    }
    float matchWidthOrHeight() const { return _match; }
    void set_matchWidthOrHeight(float match) {
        _match = Mathf::Clamp01(match);
        LayoutRebuilder::SettingsChanged();
    }
    float scaleFactor() const { return _scaleFactor; }
    void set_scaleFactor(float factor) {
        _scaleFactor = factor;
        LayoutRebuilder::SettingsChanged();
    }
    float dynamicPixelsPerUnit() const { return _dynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float ppu) {
        _dynamicPixelsPerUnit = ppu;
        LayoutRebuilder::SettingsChanged();
    }

    /// Pixels per canvas unit for an area of that many pixels.
    float ScaleFor(Vector2 pixels) const;
    void Reflect(Reflector& r) override;

private:
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _scaleFactor = 1;
    float _dynamicPixelsPerUnit = 1;
};

}  // namespace engine
