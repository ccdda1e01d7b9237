/*
 * Registers each renderer with the render module for its lifetime and answers the lookups drawing
 * needs. Floats, texture offset and tint come from the property block first, then the material;
 * texture scale comes from the material alone. The sorting value is cached against the version of
 * the sorting layers.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/Asset.h"

namespace engine {

// The first renderer of an engine opens the display here; without an engine it stays unregistered.
Renderer::Renderer() {
    if (Engine::Exists()) RenderModule::Get().AddRenderer(this);
}

Renderer::~Renderer() {
    if (_module) _module->RemoveRenderer(this);
}

void Renderer::set_sortingLayerName(std::string name) {
    _sortingLayerName = std::move(name);
    // Marks the cached value stale, so the next SortingValue call looks the new name up.
    _sortingVersion = -1;
}

int Renderer::SortingValue() {
    if (_sortingVersion != SortingLayers::version()) {
        _sortingValue = SortingLayers::ValueOf(_sortingLayerName);
        _sortingVersion = SortingLayers::version();
    }
    return _sortingValue;
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!_ownsMaterial) {
        // Cloned once, so later calls return the same copy and the shared material stays
        // unchanged.
        _material = _material ? _material->Clone() : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return _material;
}

bool Renderer::TryResolveFloat(int id, float& out) const {
    if (_block.TryGetFloat(id, out)) return true;
    if (_material && _material->HasFloat(id)) {
        out = _material->GetFloat(id);
        return true;
    }
    return false;
}

Vector2 Renderer::ResolveTextureOffset(int id) const {
    Vector2 offset;
    if (_block.TryGetTextureOffset(id, offset)) return offset;
    return _material ? _material->GetTextureOffset(id) : Vector2{};
}

Vector2 Renderer::ResolveTextureScale(int id) const {
    return _material ? _material->GetTextureScale(id) : Vector2{1, 1};
}

// The block's colour replaces the material's, it does not multiply it: red over blue gives red.
Color Renderer::ResolveTint() const {
    Color tint = Color::white();
    if (_block.TryGetColor(tint)) return tint;
    return _material ? _material->color() : Color::white();
}

void Renderer::Reflect(Reflector& r) {
    std::string layer = _sortingLayerName;
    r("_sortingLayer", layer)("_sortingOrder", _sortingOrder)("_material", _material);
    if (r.reading()) {
        set_sortingLayerName(layer);
        // A material just read may be shared, so material() must clone it before handing it out
        // for changes.
        _ownsMaterial = false;
    }
}

}  // namespace engine
