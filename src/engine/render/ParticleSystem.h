#pragma once
// Particles: small sprites or shapes that move, fade and shrink on their own. A system emits
// at its emission rate while playing, or exactly when told (Emit, with or without explicit
// values for one particle), and simulates its live particles each frame: gravity, velocity,
// spin, colour and size over their life, death at the end of their lifetime. Particle
// positions live in the simulation space (world, or the object's local space).
//
// Every random draw comes from the system's own generator (seeded by randomSeed when it
// plays), so systems never disturb the game's random sequence and replays stay exact.
// Deactivating the object clears its particles, so pooled effects come back empty; with
// playOnAwake the system starts again each time it is enabled.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A value drawn uniformly between min and max (equal ends: a constant).
struct ParticleRange {
    float min = 0;
    float max = 0;
    void Reflect(Reflector& r) { r("min", min)("max", max); }
};

struct ParticleColorKey {
    float time = 0;
    Color color = Color::white();
    void Reflect(Reflector& r) { r("time", time)("color", color); }
};

struct ParticleFloatKey {
    float time = 0;
    float value = 1;
    void Reflect(Reflector& r) { r("time", time)("value", value); }
};

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShapeType {
    Point = 0,   ///< from the object's position, heading up (the object's +y) within `angle`
    Circle = 1,  ///< from a random point of a disc of `radius`, heading outwards
    Box = 2,     ///< from a random point of a box `scale` wide and high (height 0: a line), heading up within
                 ///< `angle`
};
enum class ParticleRenderShape { Square = 0, Circle = 1, Sprite = 2 };

struct ParticleMainModule {
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    ParticleRange startLifetime{5, 5};
    ParticleRange startSpeed{5, 5};
    /// World units across.
    ParticleRange startSize{1, 1};
    /// Degrees, counter-clockwise.
    ParticleRange startRotation{0, 0};
    Color startColor = Color::white();
    /// Times 9.81 world units per second squared, downwards.
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    void Reflect(Reflector& r);
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles per second while playing.
    float rateOverTime = 10;
    void Reflect(Reflector& r) { r("enabled", enabled)("rateOverTime", rateOverTime); }
};

struct ParticleShapeModule {
    ParticleShapeType shapeType = ParticleShapeType::Point;
    float radius = 1;
    Vector2 scale{1, 1};
    /// Half-angle of the spread around the heading, degrees.
    float angle = 25;
    void Reflect(Reflector& r) {
        r("shapeType", shapeType)("radius", radius)("scale", scale)("angle", angle);
    }
};

/// Multiplies the start colour by the colour at the particle's age (0 born .. 1 dead), keys linear.
struct ParticleColorOverLifetime {
    bool enabled = false;
    std::vector<ParticleColorKey> keys{{0, Color::white()}, {1, Color{1, 1, 1, 0}}};
    Color Evaluate(float age) const;
    void Reflect(Reflector& r) { r("enabled", enabled)("keys", keys); }
};

/// Multiplies the start size by the value at the particle's age, keys linear.
struct ParticleSizeOverLifetime {
    bool enabled = false;
    std::vector<ParticleFloatKey> keys{{0, 1}, {1, 0}};
    float Evaluate(float age) const;
    void Reflect(Reflector& r) { r("enabled", enabled)("keys", keys); }
};

/// Spin given to particles that get no explicit angular velocity, degrees per second.
struct ParticleRotationOverLifetime {
    bool enabled = false;
    ParticleRange angularVelocity{0, 0};
    void Reflect(Reflector& r) { r("enabled", enabled)("angularVelocity", angularVelocity); }
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float rotation = 0;         ///< degrees
    float angularVelocity = 0;  ///< degrees per second
    float startSize = 1;
    float startLifetime = 1;
    float remainingLifetime = 1;
    Color startColor = Color::white();
    /// 0 when born, 1 when it dies.
    float age() const { return startLifetime > 0 ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

/// Values for explicitly emitted particles; those left unset come from the modules.
struct ParticleEmitParams {
    std::optional<Vector3> position;  ///< in the simulation space
    std::optional<Vector3> velocity;
    std::optional<float> rotation;         ///< degrees
    std::optional<float> angularVelocity;  ///< degrees per second
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
};

class ParticleSystem final : public Renderer {
public:
    ParticleMainModule& main() { return _main; }
    ParticleEmissionModule& emission() { return _emission; }
    ParticleShapeModule& shape() { return _shape; }
    ParticleColorOverLifetime& colorOverLifetime() { return _colorOverLifetime; }
    ParticleSizeOverLifetime& sizeOverLifetime() { return _sizeOverLifetime; }
    ParticleRotationOverLifetime& rotationOverLifetime() { return _rotationOverLifetime; }

    ParticleRenderShape renderShape() const { return _renderShape; }
    void set_renderShape(ParticleRenderShape shape) { _renderShape = shape; }
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    BlendMode blendMode() const { return _blendMode; }
    void set_blendMode(BlendMode blend) { _blendMode = blend; }
    std::uint32_t randomSeed() const { return _randomSeed; }
    void set_randomSeed(std::uint32_t seed) { _randomSeed = seed; }

    /// Starts (or resumes) playing: emission runs from time 0 (when stopped) at the emission rate.
    void Play();
    /// Stops emitting; live particles carry on unless `clear`.
    void Stop(bool clear = false);
    /// Freezes simulation and emission until Play.
    void Pause();
    void Clear();
    /// `count` particles from the modules and the shape, now.
    void Emit(int count);
    /// `count` particles with the given values (the rest from the modules), now.
    void Emit(const ParticleEmitParams& params, int count);
    /// Advances the system by `seconds` now (emission included while playing).
    void Simulate(float seconds);

    /// Playing (not stopped, not paused); a system that stopped emitting stays playing until its last
    /// particle dies.
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && _particles.empty(); }
    /// Playing, emission on and (looping or within its duration).
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds played since Play.
    float time() const { return _time; }
    const std::vector<Particle>& particles() const { return _particles; }
    /// Replaces the live particles (at most maxParticles are kept).
    void SetParticles(const std::vector<Particle>& particles);

    bool TryGetBounds(Rect& out) const override;
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& context) override;

private:
    void Step(float seconds);
    void EmitOne(const ParticleEmitParams* params);
    float Draw01();
    float DrawRange(const ParticleRange& range);

    ParticleMainModule _main;
    ParticleEmissionModule _emission;
    ParticleShapeModule _shape;
    ParticleColorOverLifetime _colorOverLifetime;
    ParticleSizeOverLifetime _sizeOverLifetime;
    ParticleRotationOverLifetime _rotationOverLifetime;
    ParticleRenderShape _renderShape = ParticleRenderShape::Square;
    std::shared_ptr<Sprite> _sprite;
    BlendMode _blendMode = BlendMode::Alpha;
    std::uint32_t _randomSeed = 1;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
    float _emitAccumulator = 0;
    std::uint32_t _rng = 1;
};

}  // namespace engine
