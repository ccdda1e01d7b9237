/*
 * Turns vectors, colours and rectangles into JSON arrays and reads them back from arrays or
 * objects. Writers and readers share one element order, so changing it on one side alone would
 * swap components in stored data. Reading passes each component through Part, which finds it, and
 * Number, which checks it.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Vectors and colours read from arrays ([x, y]) or objects ({"x":..}); missing parts keep defaults.
float Number(const nlohmann::json& j) {
    if (!j.is_number()) throw nlohmann::json::type_error::create(302, "expected a number", &j);
    const double v = j.get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too. A value
    // such as 1e39 fits a double but not a float.
    if (!(std::abs(v) <= std::numeric_limits<float>::max()))
        throw nlohmann::json::out_of_range::create(406, "number out of range", &j);
    return static_cast<float>(v);
}

float Part(const nlohmann::json& j, size_t index, const char* key, float fallback) {
    // A short array is accepted: [5] read into a Vector2 sets x to 5 and keeps y.
    if (j.is_array()) return index < j.size() ? Number(j[index]) : fallback;
    if (j.is_object()) {
        auto it = j.find(key);
        return it != j.end() ? Number(*it) : fallback;
    }
    throw nlohmann::json::type_error::create(302, "expected an array or an object", &j);
}

}  // namespace

void to_json(nlohmann::json& j, const Vector2& v) {
    j = nlohmann::json::array({v.x, v.y});
}
void from_json(const nlohmann::json& j, Vector2& v) {
    // The new value is complete before it is assigned, so a throwing part leaves v unchanged.
    v = {Part(j, 0, "x", v.x), Part(j, 1, "y", v.y)};
}
void to_json(nlohmann::json& j, const Vector3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}
void from_json(const nlohmann::json& j, Vector3& v) {
    v = {Part(j, 0, "x", v.x), Part(j, 1, "y", v.y), Part(j, 2, "z", v.z)};
}
void to_json(nlohmann::json& j, const Color& c) {
    j = nlohmann::json::array({c.r, c.g, c.b, c.a});
}
void from_json(const nlohmann::json& j, Color& c) {
    c = {Part(j, 0, "r", c.r), Part(j, 1, "g", c.g), Part(j, 2, "b", c.b), Part(j, 3, "a", c.a)};
}
void to_json(nlohmann::json& j, const Rect& r) {
    j = nlohmann::json::array({r.x, r.y, r.width, r.height});
}
void from_json(const nlohmann::json& j, Rect& r) {
    r = {Part(j, 0, "x", r.x), Part(j, 1, "y", r.y), Part(j, 2, "width", r.width),
         Part(j, 3, "height", r.height)};
}

}  // namespace engine
