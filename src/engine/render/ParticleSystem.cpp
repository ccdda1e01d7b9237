/*
 * Simulates and draws a pool of particles. Update scales the frame time and passes it to Step,
 * which ages, moves and removes the living ones, emits new ones through EmitOne and then advances
 * the system's clock. Draw turns the pool into one list of triangles. Play, Pause and Stop steer
 * this through the _playing and _paused flags. Random values come from one seeded sequence, so the
 * order of draws in EmitOne is part of the result a seed gives.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kCircleSegments = 12;
// Summed frame times fall a hair short of the lifetime; a particle of 1 s dies after 60 frames of 1/60 s.
constexpr float kLifetimeSlack = 1e-5f;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Interpolates between the two keys around t and holds the end values outside them; keys must be
// in ascending time. With values 1 at time 0 and 3 at time 0.5, t = 0.125 gives u = 0.25 and so
// 1.5.
template <class Key, class Value, class Lerp>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value fallback, Value Key::*field, Lerp lerp) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().*field;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(keys[i - 1].*field, keys[i].*field, u);
        }
    return keys.back().*field;
}

// Turns counter-clockwise: (0, 1) by 90 degrees becomes (-1, 0).
Vector2 Turn(Vector2 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

MV_REGISTER_COMPONENT(ParticleSystem);

void ParticleMainModule::Reflect(Reflector& r) {
    r("duration", duration)("loop", loop)("playOnAwake", playOnAwake)("startLifetime", startLifetime);
    r("startSpeed", startSpeed)("startSize", startSize)("startRotation", startRotation)("startColor",
                                                                                        startColor);
    r("gravityModifier", gravityModifier)("simulationSpace", simulationSpace)("simulationSpeed",
                                                                              simulationSpeed);
    r("useUnscaledTime", useUnscaledTime)("maxParticles", maxParticles);
}

// White is the fallback because Draw multiplies the result in, so a list without keys changes
// nothing.
Color ParticleColorOverLifetime::Evaluate(float age) const {
    return EvaluateKeys(keys, age, Color::white(), &ParticleColorKey::color,
                        [](Color a, Color b, float u) { return Color::Lerp(a, b, u); });
}

float ParticleSizeOverLifetime::Evaluate(float age) const {
    return EvaluateKeys(keys, age, 1.0f, &ParticleFloatKey::value,
                        [](float a, float b, float u) { return Mathf::Lerp(a, b, u); });
}

void ParticleSystem::Awake() {
    // Zero is replaced because xorshift never leaves a zero state. Seeding here as well as in Play
    // lets Emit work on a system that was not played.
    _rng = _randomSeed ? _randomSeed : 1;
}

void ParticleSystem::OnEnable() {
    if (_main.playOnAwake) Play();
}

// Both flags must be reset: left set, _playing would make the next Play return early and _paused
// would make it merely resume.
void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = false;
    _paused = false;
}

// Resumes a paused system with its clock and sequence intact, and leaves a running one alone.
// Otherwise it starts afresh and reseeds, so each such start repeats the same random sequence.
void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing) return;
    _playing = true;
    _time = 0;
    _emitAccumulator = 0;
    _rng = _randomSeed ? _randomSeed : 1;
    _particles.reserve(static_cast<size_t>(std::max(0, _main.maxParticles)));
}

// Without clear, the living particles go on moving and dying, since Step stops for _paused and not
// for a false _playing.
void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _paused = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Pause() {
    _paused = true;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// A system that does not loop stops emitting at its duration, though its particles may live on.
bool ParticleSystem::isEmitting() const {
    return _playing && !_paused && _emission.enabled && (_main.loop || _time < _main.duration);
}

// Works whether or not the system is playing; EmitOne still holds the count to maxParticles.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const ParticleEmitParams& params, int count) {
    for (int i = 0; i < count; ++i) EmitOne(&params);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    size_t keep = std::min(particles.size(), static_cast<size_t>(std::max(0, _main.maxParticles)));
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(keep));
}

float ParticleSystem::Draw01() {
    // xorshift32: the system's own sequence.
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The low 24 bits fit a float exactly and are divided by 2^24, so the result lies in 0..1 and
    // never reaches 1.
    return (_rng & 0xFFFFFF) / 16777216.0f;
}

float ParticleSystem::DrawRange(const ParticleRange& range) {
    // A constant range takes no number from the sequence, so widening one shifts every draw after
    // it.
    if (range.min == range.max) return range.min;
    return range.min + (range.max - range.min) * Draw01();
}

void ParticleSystem::EmitOne(const ParticleEmitParams* params) {
    if (static_cast<int>(_particles.size()) >= _main.maxParticles) return;
    Particle p;
    // Where and which way, in the object's space.
    Vector2 local;
    Vector2 heading{0, 1};
    // The shape is skipped, with its draws, only when position and velocity are both given. With
    // just one, the shape still supplies the other.
    if (!params || !params->position || !params->velocity) {
        switch (_shape.shapeType) {
            case ParticleShapeType::Point:
                // The draw is spread over -1..1, so angle is the tilt to either side of straight
                // up: 30 gives headings from -30 to 30 degrees.
                heading = Turn(heading, (Draw01() * 2 - 1) * _shape.angle);
                break;
            case ParticleShapeType::Circle: {
                float angle = Draw01() * 2 * kPi;
                // The square root spreads points evenly over the disc; a plain draw would crowd
                // them at the centre. A draw of 0.25 lands at half the radius, the circle that
                // holds a quarter of the area.
                float distance = std::sqrt(Draw01()) * _shape.radius;
                heading = {std::cos(angle), std::sin(angle)};
                local = heading * distance;
                break;
            }
            case ParticleShapeType::Box:
                local = {(Draw01() - 0.5f) * _shape.scale.x, (Draw01() - 0.5f) * _shape.scale.y};
                heading = Turn(heading, (Draw01() * 2 - 1) * _shape.angle);
                break;
        }
    }
    float speed = DrawRange(_main.startSpeed);
    // World-space particles take the object's place and rotation once, at birth, and do not follow
    // it later. Local ones stay in object space and are transformed when drawn or measured.
    if (_main.simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(local);
        heading = Turn(heading, t.rotation());
    } else {
        p.position = local;
    }
    p.velocity = Vector3(heading * speed);
    p.rotation = DrawRange(_main.startRotation);
    p.angularVelocity =
        _rotationOverLifetime.enabled ? DrawRange(_rotationOverLifetime.angularVelocity) : 0.0f;
    p.startSize = DrawRange(_main.startSize);
    p.startLifetime = DrawRange(_main.startLifetime);
    p.startColor = _main.startColor;
    // Overrides come last and are taken as they are: a given position or velocity must already be
    // in the simulation space. The draws above have been made by then, so overriding a size or
    // lifetime does not shift the sequence.
    if (params) {
        if (params->position) p.position = *params->position;
        if (params->velocity) p.velocity = *params->velocity;
        if (params->rotation) p.rotation = *params->rotation;
        if (params->angularVelocity) p.angularVelocity = *params->angularVelocity;
        if (params->startSize) p.startSize = *params->startSize;
        if (params->startLifetime) p.startLifetime = *params->startLifetime;
        if (params->startColor) p.startColor = *params->startColor;
    }
    p.remainingLifetime = p.startLifetime;
    if (p.startLifetime <= 0) return;
    _particles.push_back(p);
}

// New particles are emitted after the living ones have moved, so they stay at their birthplace
// with their full lifetime until the next step.
void ParticleSystem::Step(float seconds) {
    if (_paused || seconds <= 0) return;
    float fall = kGravity * _main.gravityModifier * seconds;
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= kLifetimeSlack) {
            // Fills the gap with the last particle instead of shifting the rest, and leaves i
            // where it is so that the moved one is stepped too. Removing the second of a, b, c, d
            // leaves a, d, c, so drawing order can change.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so the path under gravity depends slightly on the step
        // length.
        p.velocity.y -= fall;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
        ++i;
    }
    if (isEmitting()) {
        // Carries the fraction over between steps. At 10 per second and steps of 0.25 s the sum
        // reaches 2.5, which emits 2 and keeps 0.5; the next step reaches 3 and emits 3.
        _emitAccumulator += _emission.rateOverTime * seconds;
        int count = static_cast<int>(std::floor(_emitAccumulator));
        _emitAccumulator -= static_cast<float>(count);
        Emit(count);
    }
    if (_playing) {
        _time += seconds;
        // A system that does not loop counts as playing until its last particle is gone, not just
        // until emission ends.
        if (!_main.loop && _time >= _main.duration && _particles.empty()) _playing = false;
    }
}

// Takes the time as one single step, without simulationSpeed; a long time is not divided up, so
// its emission comes in one burst at the end.
void ParticleSystem::Simulate(float seconds) {
    Step(seconds);
}

void ParticleSystem::Update() {
    float seconds = _main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Step(seconds * _main.simulationSpeed);
}

// Pads the box of the particle centres by the largest size, because any particle might sit on its
// edge.
bool ParticleSystem::TryGetBounds(Rect& out) const {
    if (_particles.empty()) return false;
    const Transform& t = transform();
    bool world = _main.simulationSpace == ParticleSimulationSpace::World;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0, largest = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Vector3 p = world ? _particles[i].position : t.TransformPoint(_particles[i].position);
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        largest = std::max(largest, _particles[i].startSize);
    }
    if (_sizeOverLifetime.enabled)
        for (const ParticleFloatKey& key : _sizeOverLifetime.keys)
            largest = std::max(largest, largest * key.value);
    float pad = largest * 0.75f;  // half the diagonal of a turned square
    out = Rect::MinMax(x0 - pad, y0 - pad, x1 + pad, y1 + pad);
    return true;
}

void ParticleSystem::Draw(DrawContext& context) {
    if (_particles.empty()) return;
    Texture2D* texture = nullptr;
    Rect region{0, 0, 1, 1};
    if (_renderShape == ParticleRenderShape::Sprite) {
        if (!_sprite || !_sprite->texture()) return;
        texture = _sprite->texture().get();
        float tw = static_cast<float>(std::max(1, texture->width())),
              th = static_cast<float>(std::max(1, texture->height()));
        const RectInt& r = _sprite->rect();
        // Turns the sprite's pixel rectangle into texture fractions: x = 32 and width 16 in a
        // texture 128 wide give 0.25 and 0.125.
        region = {r.x / tw, r.y / th, r.width / tw, r.height / th};
    }
    const Transform& t = transform();
    bool world = _main.simulationSpace == ParticleSimulationSpace::World;
    Color tint = ResolveTint();
    std::vector<Vertex>& vertices = context.scratchVertices();
    std::vector<int>& indices = context.scratchIndices();
    // The scratch buffers belong to the context and may still hold another renderer's triangles.
    vertices.clear();
    indices.clear();
    for (const Particle& p : _particles) {
        float age = p.age();
        float size = p.startSize * (_sizeOverLifetime.enabled ? _sizeOverLifetime.Evaluate(age) : 1.0f);
        Color color = Multiply(tint, p.startColor);
        if (_colorOverLifetime.enabled) color = Multiply(color, _colorOverLifetime.Evaluate(age));
        // Skipped before anything is pushed, so vertices and indices stay in step.
        if (size <= 0 || color.a <= 0) continue;
        Color32 c = Color32::FromColor(color);
        Vector3 centre = world ? p.position : t.TransformPoint(p.position);
        // Local particles turn with the object; world ones took its rotation into their heading at
        // birth and keep their own turn.
        float turn = p.rotation + (world ? 0.0f : t.rotation());
        // Indices count from the start of the shared list, so each particle offsets its own by the
        // vertices already there.
        int base = static_cast<int>(vertices.size());
        if (_renderShape == ParticleRenderShape::Circle) {
            vertices.push_back({context.WorldToPixel(centre), c, {}});
            for (int i = 0; i < kCircleSegments; ++i) {
                float a = 2 * kPi * i / kCircleSegments;
                Vector2 rim = Vector2{std::cos(a), std::sin(a)} * (size * 0.5f);
                vertices.push_back({context.WorldToPixel(centre + Vector3(rim)), c, {}});
                // The remainder closes the circle: the last segment, i = 11, joins rim point 11
                // back to rim point 0.
                indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % kCircleSegments});
            }
            continue;
        }
        float h = size * 0.5f;
        const Vector2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        // Texture v grows downwards from the top row while y grows upwards, so the bottom corners
        // take yMax.
        const Vector2 uv[4] = {{region.xMin(), region.yMax()},
                               {region.xMax(), region.yMax()},
                               {region.xMax(), region.yMin()},
                               {region.xMin(), region.yMin()}};
        for (int i = 0; i < 4; ++i)
            vertices.push_back({context.WorldToPixel(centre + Vector3(Turn(corners[i], turn))), c, uv[i]});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The whole system shares one texture and blend mode, so a single call draws it.
    context.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()), texture, _blendMode);
}

// Saves the settings alone; living particles, the clock and the state of the sequence are not
// kept.
void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("main", _main)("emission", _emission)("shape", _shape)("colorOverLifetime", _colorOverLifetime);
    r("sizeOverLifetime", _sizeOverLifetime)("rotationOverLifetime", _rotationOverLifetime);
    r("_renderShape", _renderShape)("_sprite", _sprite)("_blendMode", _blendMode)("_randomSeed", _randomSeed);
}

}  // namespace engine
