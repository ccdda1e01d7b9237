#pragma once
// Plays an AnimatorController on its object: parameters set by game code drive transitions
// between states, each state plays a clip on the object and its children, layers blend over
// each other by weight, and clip events call methods by name on the object's components.
// The animator advances once per frame, after the per-frame calls (in LateUpdate), on scaled
// or unscaled time. Properties that any clip of the controller animates are written every
// frame; a state without a curve for one writes back the value it had when first bound.
//
// Scene files: {"type": "Animator", "_controller": "animation/Form", "_updateMode": 1, "_speed": 1}
// Re-enabling the animator (or its object) starts every layer again at its default state;
// parameters keep their values.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationTarget.h"
#include "engine/animation/AnimatorController.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    /// The state's name; empty when the layer plays nothing.
    std::string name;
    /// Played time over the state's length; keeps growing past 1 (the integer part counts loops).
    float normalizedTime = 0;
    /// Seconds of one run of the state's clip.
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator;

/// `auto done = animator->WaitForState("Done"); co_await done;` checks at once and ends without
/// waiting when the state is already current; otherwise it checks once per frame. It also ends
/// if the animator is destroyed. It owns its state name, so a routine awaits it by name.
struct AnimatorStateWait {
    Ref<Animator> animator;
    std::string state;
    int layer = 0;
    bool Done() const;
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState& w = h.promise().wait;
        detail::Arm(w, WaitKind::Until);
        w.predicate = [](void* self) { return static_cast<AnimatorStateWait*>(self)->Done(); };
        w.predicateState = this;
    }
    void await_resume() const noexcept {}
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    /// Swaps the controller: the old one's properties go back to their bound values, the new
    /// one is bound, its parameters take their defaults and every layer starts at its default.
    void set_controller(std::shared_ptr<AnimatorController> controller);

    AnimatorUpdateMode updateMode() const { return _updateMode; }
    void set_updateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    /// Multiplies the time the animator advances by.
    float speed() const { return _speed; }
    void set_speed(float speed) { _speed = speed; }

    /// A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    int layerCount() const;
    /// -1 when no layer has that name.
    int GetLayerIndex(std::string_view layerName) const;
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    /// Clamped to 0..1; the first layer always counts fully whatever its weight.
    void SetLayerWeight(int layer, float weight);
    /// Answers false (and logs) when no layer has that name.
    bool SetLayerWeight(std::string_view layerName, float weight);

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    /// The state being faded to; empty outside a transition.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    /// Whether the current state of `layer` has this name.
    bool IsInState(std::string_view stateName, int layer = 0) const;
    AnimatorStateWait WaitForState(std::string_view stateName, int layer = 0);

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;     // seconds into the state, by its speed
        bool fresh = true;  // not advanced since entered: its start point still counts
    };
    struct LayerRuntime {
        float weight = 1;
        Playing current;
        Playing next;
        bool inTransition = false;
        float elapsed = 0;
        float duration = 0;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct FloatSlot {
        FloatProperty property;
        std::weak_ptr<char> life;
        float defaultValue = 0;
    };
    struct AssetSlot {
        AssetProperty property;
        std::weak_ptr<char> life;
        std::string defaultValue;
        std::string written;
    };
    struct ClipBinding {
        std::vector<std::pair<int, const AnimationCurve*>> floats;
        std::vector<std::pair<int, const ClipAssetCurve*>> assets;
    };
    struct PendingEvent {
        const AnimationEvent* event;
    };

    void Bind();
    void Unbind(bool restoreDefaults);
    void ResetStates();
    void ResetParameters();
    void Advance(float seconds);
    void Advance(LayerRuntime& layer, const AnimatorLayer& definition, float seconds, bool fireEvents);
    void AdvancePlaying(Playing& playing, const AnimatorLayer& definition, float seconds, bool fireEvents);
    bool CheckTransitions(LayerRuntime& layer, const AnimatorLayer& definition, float previous, float now);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void StartTransition(LayerRuntime& layer, const AnimatorLayer& definition,
                         const AnimatorTransition& transition);
    void Apply();
    void Sample(const Playing& playing, const AnimatorLayer& definition, std::vector<float>& floats,
                std::vector<const std::string*>& assets) const;
    void DispatchEvents();
    int Parameter(std::string_view name, AnimatorParameterType type, bool forWrite) const;
    AnimatorStateInfo Info(const Playing& playing, int layer) const;

    std::shared_ptr<AnimatorController> _controller;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    float _speed = 1;

    bool _bound = false;
    std::vector<ParameterValue> _parameters;
    std::vector<LayerRuntime> _layers;
    std::vector<FloatSlot> _floatSlots;
    std::vector<AssetSlot> _assetSlots;
    std::unordered_map<const AnimationClip*, ClipBinding> _clipBindings;
    std::vector<PendingEvent> _pendingEvents;
    std::uint64_t _generation = 0;
    mutable std::set<std::string, std::less<>> _warned;

    // Scratch space reused every frame.
    std::vector<float> _values, _layerA, _layerB;
    std::vector<const std::string*> _assetValues, _assetA, _assetB;
};

}  // namespace engine
