/*
 * Stores a material's named values as short lists searched by integer id, with a process-wide
 * table turning names into ids and back. Saved data holds names, because an id depends on the
 * order in which names were first asked for. Whatever brings in names, Reflect or
 * set_thresholdBands, therefore resolves them to ids before the values are used.
 */
#include "engine/render/Material.h"

#include <map>
#include <unordered_map>

#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

// An id is the index of its name in names, and ids is the reverse map; the two must grow together
// and never lose an entry.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

// A local static is built on first use, so the constant ids below, and static initialisers
// elsewhere, can ask for names before main starts.
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}

template <class T, class E>
T* Find(std::vector<E>& entries, int id) {
    for (E& e : entries)
        if (e.id == id) return &e.value;
    return nullptr;
}

template <class T, class E>
const T* Find(const std::vector<E>& entries, int id) {
    for (const E& e : entries)
        if (e.id == id) return &e.value;
    return nullptr;
}

// Keeps at most one entry per id, which lets Find stop at its first match.
template <class T, class E>
void Set(std::vector<E>& entries, int id, T value) {
    if (T* found = Find<T>(entries, id))
        *found = value;
    else
        entries.push_back({id, value});
}

/// Reads or writes entries as a JSON object keyed by property name.
template <class T, class E>
void ReflectByName(Reflector& r, const char* key, std::vector<E>& entries) {
    // The sorted map writes entries in name order, whatever order they were set in.
    std::map<std::string, T> byName;
    for (const E& e : entries) byName[Names().names[static_cast<size_t>(e.id)]] = e.value;
    r(key, byName);
    if (r.reading()) {
        entries.clear();
        for (auto& [name, value] : byName) entries.push_back({Material::PropertyToID(name), value});
    }
}

}  // namespace

MV_REGISTER_ASSET(Material);

int Material::PropertyToID(std::string_view name) {
    PropertyNames& names = Names();
    auto it = names.ids.find(std::string(name));
    if (it != names.ids.end()) return it->second;
    // The next free index becomes the id: with three names known, a new one gets 3.
    int id = static_cast<int>(names.names.size());
    names.names.emplace_back(name);
    names.ids.emplace(std::string(name), id);
    return id;
}

const int Material::kColorId = Material::PropertyToID("_Color");
const int Material::kMainTexId = Material::PropertyToID("_MainTex");
const int Material::kThresholdId = Material::PropertyToID("_Threshold");

bool Material::HasFloat(int id) const {
    return Find<float>(_floats, id) != nullptr;
}

float Material::GetFloat(int id) const {
    const float* found = Find<float>(_floats, id);
    return found ? *found : 0.0f;
}

void Material::SetFloat(int id, float value) {
    Set(_floats, id, value);
}

Vector2 Material::GetTextureOffset(int id) const {
    const Vector2* found = Find<Vector2>(_offsets, id);
    return found ? *found : Vector2{};
}

void Material::SetTextureOffset(int id, Vector2 offset) {
    Set(_offsets, id, offset);
}

Vector2 Material::GetTextureScale(int id) const {
    const Vector2* found = Find<Vector2>(_scales, id);
    return found ? *found : Vector2{1, 1};
}

void Material::SetTextureScale(int id, Vector2 scale) {
    Set(_scales, id, scale);
}

void Material::set_thresholdBands(std::vector<ThresholdBand> bands) {
    _bands = std::move(bands);
    for (ThresholdBand& band : _bands) band.propertyId = PropertyToID(band.property);
}

// Copies field by field into a fresh object, so a field added to the class needs a line here too.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->_color = _color;
    copy->_floats = _floats;
    copy->_offsets = _offsets;
    copy->_scales = _scales;
    copy->_bands = _bands;
    copy->set_name(name());
    return copy;
}

void Material::Reflect(Reflector& r) {
    r("_color", _color);
    ReflectByName<float>(r, "_floats", _floats);
    ReflectByName<Vector2>(r, "_textureOffsets", _offsets);
    ReflectByName<Vector2>(r, "_textureScales", _scales);
    r("_thresholdBands", _bands);
    // A band's Reflect carries the property name but not its id, which would stay at -1 without
    // this.
    if (r.reading())
        for (ThresholdBand& band : _bands) band.propertyId = PropertyToID(band.property);
}

}  // namespace engine
