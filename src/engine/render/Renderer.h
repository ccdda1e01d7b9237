#pragma once
// The base of every component that draws in the world: sprites, lines, trails, particles, and
// world- or camera-space UI canvases. A renderer is drawn by each camera whose culling mask
// holds its object's layer and whose view overlaps its bounds; the cameras sort renderers by
// sorting layer, order in layer, then farther (greater z) first, then creation order.
//
// A subclass implements Draw and TryGetBounds (or ignoresBounds) and calls Renderer::Reflect
// from its own Reflect.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

class DrawContext;
class RenderModule;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return _sortingLayerName; }
    void set_sortingLayerName(std::string name);
    int sortingOrder() const { return _sortingOrder; }
    void set_sortingOrder(int order) { _sortingOrder = order; }

    const std::shared_ptr<Material>& sharedMaterial() const { return _material; }
    void set_sharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its material, made on the first call (a plain white one when
    /// it has none); changes to it touch no other renderer.
    const std::shared_ptr<Material>& material();
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }

    /// Seen by some camera at the last visibility pass.
    bool isVisible() const { return _isVisible; }
    /// The world box it covers; false when there is nothing to draw (then it is neither drawn nor visible).
    virtual bool TryGetBounds(Rect& out) const = 0;
    /// True for renderers drawn by every camera that shows their layer, whatever the view
    /// (camera-space UI canvases); they count as visible whenever such a camera is active.
    virtual bool ignoresBounds() const { return false; }

    void Reflect(Reflector& r) override;

protected:
    friend class RenderModule;
    virtual void Draw(DrawContext& context) = 0;
    /// Once a frame while active and enabled, after the late calls and before visibility and drawing.
    virtual void BeforeRender() {}
    /// Instead of Draw, in a frame whose picture is not made: keep up what drawing would
    /// (a canvas's layout), without the pixels.
    virtual void DrawSkipped() {}
    /// True, with the target's pixels (rows from the top) in `place`, when Draw will replace
    /// each of them whatever was there, as a fill of an opaque colour does; a camera need not
    /// clear what such places cover.
    virtual bool OpaquePlace(const DrawContext& context, RectInt& place) const {
        (void)context;
        (void)place;
        return false;
    }

    /// Parameter lookups through the property block, then the material, then `fallback`.
    bool TryResolveFloat(int id, float& out) const;
    Vector2 ResolveTextureOffset(int id) const;
    Vector2 ResolveTextureScale(int id) const;
    /// The material's "_Color" (or the block's colour), white without either.
    Color ResolveTint() const;

private:
    int SortingValue();
    std::string _sortingLayerName = "Default";
    int _sortingOrder = 0;
    int _sortingValue = 0;
    int _sortingVersion = -1;
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    MaterialPropertyBlock _block;
    bool _isVisible = false;
    RenderModule* _module = nullptr;
    int _registryIndex = -1;
};

}  // namespace engine
