#pragma once
// The stand-in for a shader and its settings: the few named parameters the game drives.
//   "_Color"                 tint multiplied into everything drawn with it;
//   texture offsets/scales   by property name ("_MainTex"): a sprite drawn with it shows its image
//                            shifted by the offset (in image widths, wrapping) and repeated by the scale;
//   floats                   by name; a line drawn with it stops at the fraction "_Threshold" of its
//                            length, or, when the material lists threshold bands, draws one pass per
//                            band (in order) up to that band's float, in the band's colour.
// A material is an asset ("materials/Route" -> assets/materials/Route.json):
//   {"_color": [1,1,1,1], "_floats": {"_Threshold": 0.5}, "_textureOffsets": {"_MainTex": [0, 0]},
//    "_textureScales": {"_MainTex": [1, 1]},
//    "_thresholdBands": [{"property": "_Reached", "color": [0.6,0.6,0.6,1]},
//                        {"property": "_Threshold", "color": [1,0,0,1]}]}
// Changing a shared material changes every renderer that uses it; Renderer::material() gives a copy.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace engine {

/// One pass of a thresholded line: drawn up to the float `property` (a fraction 0..1 of the length).
struct ThresholdBand {
    std::string property = "_Threshold";
    Color color = Color::white();
    int propertyId = -1;
    void Reflect(Reflector& r) { r("property", property)("color", color); }
};

class Material : public Asset {
public:
    /// A small number standing for a property name, the same for the life of the process.
    static int PropertyToID(std::string_view name);
    static const int kColorId;
    static const int kMainTexId;
    static const int kThresholdId;

    Color color() const { return _color; }
    void set_color(Color color) { _color = color; }

    bool HasFloat(int id) const;
    /// 0 when the material has no such float.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }

    /// Zero / one when unset.
    Vector2 GetTextureOffset(int id) const;
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(PropertyToID(name)); }
    void SetTextureOffset(int id, Vector2 offset);
    void SetTextureOffset(std::string_view name, Vector2 offset) {
        SetTextureOffset(PropertyToID(name), offset);
    }
    Vector2 GetTextureScale(int id) const;
    Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(PropertyToID(name)); }
    void SetTextureScale(int id, Vector2 scale);
    void SetTextureScale(std::string_view name, Vector2 scale) { SetTextureScale(PropertyToID(name), scale); }

    const std::vector<ThresholdBand>& thresholdBands() const { return _bands; }
    void set_thresholdBands(std::vector<ThresholdBand> bands);

    /// An independent copy.
    std::shared_ptr<Material> Clone() const;

    void Reflect(Reflector& r) override;

private:
    template <class T>
    struct Entry {
        int id;
        T value;
    };
    Color _color = Color::white();
    std::vector<Entry<float>> _floats;
    std::vector<Entry<Vector2>> _offsets;
    std::vector<Entry<Vector2>> _scales;
    std::vector<ThresholdBand> _bands;
};

}  // namespace engine
