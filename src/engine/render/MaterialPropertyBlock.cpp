/*
 * Holds overrides in small lists searched by id, one entry per id, plus an optional colour behind
 * a flag. Setters replace or append; the TryGet methods report whether a value was set.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(int id, float value) {
    for (FloatEntry& e : _floats)
        if (e.id == id) {
            e.value = value;
            return;
        }
    _floats.push_back({id, value});
}

// Leaves out untouched when the float is missing, so a caller can preset its fallback; GetFloat
// does so with 0.
bool MaterialPropertyBlock::TryGetFloat(int id, float& out) const {
    for (const FloatEntry& e : _floats)
        if (e.id == id) {
            out = e.value;
            return true;
        }
    return false;
}

float MaterialPropertyBlock::GetFloat(int id) const {
    float value = 0;
    TryGetFloat(id, value);
    return value;
}

bool MaterialPropertyBlock::TryGetColor(Color& out) const {
    if (_hasColor) out = _color;
    return _hasColor;
}

void MaterialPropertyBlock::SetTextureOffset(int id, Vector2 offset) {
    for (OffsetEntry& e : _offsets)
        if (e.id == id) {
            e.value = offset;
            return;
        }
    _offsets.push_back({id, offset});
}

bool MaterialPropertyBlock::TryGetTextureOffset(int id, Vector2& out) const {
    for (const OffsetEntry& e : _offsets)
        if (e.id == id) {
            out = e.value;
            return true;
        }
    return false;
}

// Dropping the flag is enough to hide the colour, whose old value stays unread.
void MaterialPropertyBlock::Clear() {
    _floats.clear();
    _offsets.clear();
    _hasColor = false;
}

}  // namespace engine
