#pragma once
// Per-renderer overrides of material parameters (Renderer::SetPropertyBlock): values set here
// win over the renderer's material, without copying or changing the material.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Material::PropertyToID(name), value); }
    /// Answers whether the block holds the float, and its value in `out`.
    bool TryGetFloat(int id, float& out) const;
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Material::PropertyToID(name)); }
    void SetColor(Color color) {
        _color = color;
        _hasColor = true;
    }
    bool TryGetColor(Color& out) const;
    void SetTextureOffset(int id, Vector2 offset);
    bool TryGetTextureOffset(int id, Vector2& out) const;
    void Clear();
    bool isEmpty() const { return _floats.empty() && _offsets.empty() && !_hasColor; }

private:
    struct FloatEntry {
        int id;
        float value;
    };
    struct OffsetEntry {
        int id;
        Vector2 value;
    };
    std::vector<FloatEntry> _floats;
    std::vector<OffsetEntry> _offsets;
    Color _color;
    bool _hasColor = false;
};

}  // namespace engine
