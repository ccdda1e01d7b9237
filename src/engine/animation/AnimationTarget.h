#pragma once
// What an animator can drive on a component besides the transform. A component that has
// animatable properties (a graphic's colour, a group's alpha, a sprite) also derives from
// AnimationTarget and binds them by name when an animator asks:
//
//   bool BindFloat(std::string_view property, FloatProperty& out) override {
//       if (property == "color.a") { out = {[this] { return _color.a; }, [this](float v) { _color.a = v; }};
//       return true; } return false;
//   }
//
// Names in use: "color.r", "color.g", "color.b", "color.a", "alpha" (a group's, or a colour's
// alpha), "position.x"/".y" on rect transforms, and "sprite" (an asset path). The animator
// keeps a binding only while the component lives.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct FloatProperty {
    std::function<float()> get;
    std::function<void(float)> set;
};

/// A property whose keys name assets (the sprite shown), set by path.
struct AssetProperty {
    std::function<std::string()> get;
    std::function<void(const std::string& assetPath)> set;
};

class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    /// Fills `out` and answers true when this component has the float `property`.
    virtual bool BindFloat(std::string_view property, FloatProperty& out) { return false; }
    /// Fills `out` and answers true when this component has the asset `property`.
    virtual bool BindAsset(std::string_view property, AssetProperty& out) { return false; }
};

}  // namespace engine
