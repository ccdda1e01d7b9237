#pragma once
// The stage's one chain manager: the characters joined to the chain, the head (the lowest
// end, "underside"), the head-first order, each newcomer's starting speed, mass and drag by
// role, and the line-up that pulls the characters behind the head into a line each physics
// step (PositionAdjuster, in three versions).

#include <memory>
#include <vector>

#include "core/settings/CurveRangeMap.h"
#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "engine/streams/Stream.h"

namespace engine {
class SceneObject;
}

namespace morvella {

class PeltoCharacter;
class MVWorldSettings;

class MorvellaManager : public Global::Singleton<MorvellaManager> {
public:
    /// The line-up: each character behind the head is pulled towards a target one spacing
    /// behind the character ahead of it. Per step it allocates nothing.
    class PositionAdjuster {
    public:
        enum class Version { v1 = 0, v2 = 1, v3 = 2 };
        struct Data {
            engine::Ref<PeltoCharacter> character;
            engine::Vector2 direction;
            engine::Vector2 targetPosition;
            engine::Vector2 force;
            void Reflect(engine::Reflector& r);
        };

        MorvellaManager* sbm() const { return _sbm; }
        void set_sbm(MorvellaManager* owner) { _sbm = owner; }
        Version usingVersion() const { return _usingVersion; }
        void set_usingVersion(Version version) { _usingVersion = version; }
        float forceCoef() const { return _forceCoef; }
        void set_forceCoef(float coef) { _forceCoef = coef; }
        /// Spacing between neighbours, world units.
        float distance() const { return _distance; }
        void set_distance(float distance) { _distance = distance; }
        engine::ForceMode forceMode() const { return _forceMode; }
        void set_forceMode(engine::ForceMode mode) { _forceMode = mode; }
        float targetPositionCoef() const { return _targetPositionCoef; }
        void set_targetPositionCoef(float coef) { _targetPositionCoef = coef; }
        float verticalVelocityCoef() const { return _verticalVelocityCoef; }
        void set_verticalVelocityCoef(float coef) { _verticalVelocityCoef = coef; }
        const CurveRangeMap& connection2TailAdjustment() const { return _connection2TailAdjustment; }
        engine::Vector2 up() const { return _up; }
        /// One record per character of the head-first order; record 0 is the head.
        const std::vector<Data>& datas() const { return _datas; }

        /// The records take the new order; fresh records when the length changed.
        void SetCharacters(const std::vector<engine::Ref<PeltoCharacter>>& order);
        /// The chosen version for a step of `dt` seconds.
        void Apply(float dt);
        void Apply_V1(float dt);
        void Apply_V2(float dt);
        void Apply_V3(float dt);

        static float cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }
        /// `a` turned counter-clockwise by `radian`.
        static engine::Vector2 rotateVector(engine::Vector2 a, float radian);

        void Reflect(engine::Reflector& r);

    private:
        /// Positions and velocities of the records' characters, read once per step.
        bool Gather(float dt);
        void ApplyForce(Data& data, engine::Vector2 force);

        MorvellaManager* _sbm = nullptr;
        Version _usingVersion = Version::v1;
        float _forceCoef = 1;
        float _distance = 4;
        engine::ForceMode _forceMode = engine::ForceMode::Force;
        float _targetPositionCoef = 1;
        float _verticalVelocityCoef = 0.8f;
        CurveRangeMap _connection2TailAdjustment;
        engine::Color _defaultCharacterColor = engine::Color::white();
        std::vector<Data> _datas;
        engine::Vector2 _up{0, 1};
        // Per-step scratch, sized with the records.
        struct Sample {
            engine::Rigidbody* body = nullptr;
            engine::Vector2 position, velocity;
        };
        std::vector<Sample> _samples;
    };

    PeltoCharacter* Underside() const { return _underside.get(); }
    const std::vector<engine::Ref<PeltoCharacter>>& Characters() const { return _characters; }
    const std::vector<engine::Ref<PeltoCharacter>>& UndersideOrderedCharacters() const {
        return _sortedCharacters;
    }
    const std::vector<engine::Ref<PeltoCharacter>>& ends() const { return _ends; }
    PositionAdjuster& positionAdjuster() { return _positionAdjuster; }
    const std::shared_ptr<MVWorldSettings>& worldSettings() const { return _worldSettings; }
    void set_worldSettings(std::shared_ptr<MVWorldSettings> settings) {
        _worldSettings = std::move(settings);
    }

    bool useMassAdjustment() const { return _useMassAdjustment; }
    float headMass() const { return _headMass; }
    float otherMass() const { return _otherMass; }
    bool useDragAdjustment() const { return _useDragAdjustment; }
    float headDrag() const { return _headDrag; }
    float otherDrag() const { return _otherDrag; }
    float addForceCoefToMiddle() const { return _addForceCoefToMiddle; }
    bool usePositionAdjustment() const { return _usePositionAdjustment; }
    void set_usePositionAdjustment(bool use) { _usePositionAdjustment = use; }

    /// Raised after every rebuild of the order; listeners are added and removed.
    engine::EngineEvent<>& onStateChanged() { return _onStateChanged; }

    /// The first index of `sc` in the head-first order, or -1.
    int GetCharacterIndexInOrdered(const PeltoCharacter* sc) const;
    bool IsConnected(const PeltoCharacter* sc) const;
    /// Whether some joined character is on `object`.
    bool IsConnected(const engine::SceneObject* object) const;

    /// Hands in a character that stuck (or the first one): count, connection event, starting speed.
    void AddPeltoCharacter(PeltoCharacter* sc);
    /// After handing in: the ends (or the lone head) and the rebuild.
    void OnConnectPeltoPoints();
    /// The rebuild: order, masses, drags, line-up records, the published head, onStateChanged.
    void OnStateChanged();
    /// Knocks the head off; returns it, or null on a chain of fewer than two.
    PeltoCharacter* RemoveUnderside();
    /// Cuts `sc` and everything behind it away from the chain (no joint is destroyed).
    void Disconnect(PeltoCharacter* sc);
    void SetPositionAdjusterParams(float distanceBetweenEachCharacters);
    /// An impulse driving the head's fall to the target speed of the chain's length.
    void AdjustVelocity();
    /// The mean x of the joined characters' positions (0 for none).
    float GetAvgX() const;
    template <class F>
    void IterateUndersideOrdered(F&& action) const {
        for (const auto& c : _sortedCharacters)
            if (PeltoCharacter* character = c.get()) action(*character);
    }
    void SetCharacterColors(engine::Color color);
    void SwitchToHighPerformance();
    void SwitchToFastPerformance();
    /// The head choice of one frame: the lowest live end becomes the head.
    void ChooseUnderside();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void RebuildEnds();
    void WalkFromHead();

    bool _useMassAdjustment = false;
    float _headMass = 0;
    float _otherMass = 0;
    bool _useDragAdjustment = false;
    float _headDrag = 0;
    float _otherDrag = 0;
    float _addForceCoefToMiddle = 1;
    float _addForceCoefToHead = 0;
    bool _drawUnderside = false;
    bool _drawMass = false;
    float _drawingMassCoef = 1;
    engine::Color _drawingMassColor{0, 0, 1, 0.25f};
    bool _drawDrag = false;
    float _drawingDragCoef = 1;
    engine::Color _drawingDragColor{0, 1, 0, 0.25f};
    bool _drawVelocity = false;
    engine::Color _drawingVelocityColor{1, 0.5f, 0.1f, 0.25f};
    bool _drawCharacterLine = false;
    engine::Color _drawingCharacterLineColor{0, 1, 1, 0.25f};
    bool _drawCharacterState = false;
    bool _usePositionAdjustment = false;
    PositionAdjuster _positionAdjuster;
    std::shared_ptr<MVWorldSettings> _worldSettings;
    std::vector<engine::Ref<PeltoCharacter>> _characters;
    std::vector<engine::Ref<PeltoCharacter>> _ends;
    engine::Ref<PeltoCharacter> _underside;
    std::vector<engine::Ref<PeltoCharacter>> _sortedCharacters;
    bool _hasOrder = false;  // false while there is no head: the order reads as null
    engine::EngineEvent<> _onStateChanged;
};

}  // namespace morvella
