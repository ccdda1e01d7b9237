#pragma once
// The older clip player: a list of clips played one at a time by name, without a controller.
// Each clip has a state whose time (or normalised time) game code may set, and Sample() writes
// the playing clips' values at once. It advances on scaled time after the per-frame calls; a
// clip that does not loop stops at its end, holding its last values.
//
// Scene files: {"type": "LegacyAnimation", "_clips": ["animation/Blink"], "_clip": "animation/Blink",
//               "_playAutomatically": false}
//
//   auto* animation = object->GetComponent<engine::LegacyAnimation>();
//   animation->Play("Blink");
//   animation->GetState("Blink")->set_normalizedTime(0.5f);
//   animation->Sample();

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/scene/Component.h"

namespace engine {

/// One clip's playback: its time, whether it plays, and its length.
class LegacyAnimationState {
public:
    const std::string& name() const { return _name; }
    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    float length() const { return _clip ? _clip->length() : 0; }
    bool loop() const { return _clip && _clip->loop(); }
    /// Seconds into the clip; past the length for a looping clip after each run.
    float time() const { return _time; }
    void set_time(float seconds) { _time = seconds; }
    /// time / length (0 for a clip without length).
    float normalizedTime() const { return length() > 0 ? _time / length() : 0; }
    void set_normalizedTime(float t) { _time = t * length(); }
    bool enabled() const { return _enabled; }
    void set_enabled(bool enabled) { _enabled = enabled; }
    float speed() const { return _speed; }
    void set_speed(float speed) { _speed = speed; }

private:
    friend class LegacyAnimation;
    std::string _name;
    std::shared_ptr<AnimationClip> _clip;
    float _time = 0;
    float _speed = 1;
    bool _enabled = false;
    bool _bound = false;
    struct Binding {
        std::vector<std::pair<int, const AnimationCurve*>> floats;
        std::vector<std::pair<int, const ClipAssetCurve*>> assets;
    } _binding;
};

class LegacyAnimation : public Component {
public:
    LegacyAnimation();
    ~LegacyAnimation() override;

    /// Adds `clip` under `name` (the clip's own name when empty); a clip of that name is replaced.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    /// Null for an unknown name.
    LegacyAnimationState* GetState(std::string_view name);
    int clipCount() const { return static_cast<int>(_states.size()); }

    /// Starts the clip from its beginning and stops every other; false (and a warning) for an
    /// unknown name.
    bool Play(std::string_view name);
    /// Plays the default clip.
    bool Play();
    void Stop(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    /// Writes the values of the enabled clips at their current times now.
    void Sample();

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct FloatSlot {
        FloatProperty property;
        std::weak_ptr<char> life;
    };
    struct AssetSlot {
        AssetProperty property;
        std::weak_ptr<char> life;
        std::string written;
    };
    void Bind(LegacyAnimationState& state);
    void Write(LegacyAnimationState& state);

    std::vector<std::shared_ptr<AnimationClip>> _clips;
    std::shared_ptr<AnimationClip> _clip;
    bool _playAutomatically = false;

    std::vector<std::unique_ptr<LegacyAnimationState>> _states;
    std::vector<FloatSlot> _floatSlots;
    std::vector<AssetSlot> _assetSlots;
};

}  // namespace engine
