#pragma once
// Small operations on texts, containers, cameras, animators, mixers, buttons and events that
// every subsystem leans on. Random picks come from the engine's one global generator.

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "core/helpers/Bounds.h"
#include "core/helpers/CompositeFormatter.h"
#include "core/helpers/ControlListenerRegistry.h"
#include "core/helpers/MVUtility.h"
#include "engine/animation/Animation.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/ui/UI.h"

namespace engine {
class AudioMixer;
class Camera;
}  // namespace engine

namespace morvella {

class MVGlobalExtensions {
public:
    static constexpr float MIN_DECIBEL = -80.0f;
    static constexpr float MAX_DECIBEL = 0.0f;

    static bool E_IsNullOrEmpty(const char* text) { return !text || !*text; }
    static bool E_IsNullOrEmpty(std::string_view text) { return text.empty(); }

    /// Composite formatting ("{0}", "{0:D3}", "{0:N0}"); see CompositeFormatter.
    template <class... Args>
    static std::string E_Format(std::string_view text, const Args&... args) {
        const std::array<CompositeFormatter::Argument, sizeof...(Args)> arguments{
            CompositeFormatter::Argument(args)...};
        return CompositeFormatter::Format(text, arguments);
    }

    /// 0 <= index < size, for arrays and lists alike.
    template <class C>
    static bool E_IsValidIndex(const C& array, long long index) {
        return index >= 0 && index < static_cast<long long>(std::size(array));
    }
    template <class C>
    static bool E_InRange(const C& list, long long index) {
        return E_IsValidIndex(list, index);
    }
    /// `index` clamped to [0, size - 1] (-1 for an empty container past 0).
    template <class C>
    static long long E_ClampRange(const C& array, long long index) {
        const auto last = static_cast<long long>(std::size(array)) - 1;
        if (index < 0) return 0;
        return index > last ? last : index;
    }
    /// A uniformly drawn element; null for an empty container.
    template <class C>
    static auto E_Random(C& array) -> decltype(&*std::begin(array)) {
        const auto size = static_cast<int>(std::size(array));
        if (size == 0) return nullptr;
        return &*(std::begin(array) + DrawIndex(size));
    }

    /// Registers `(owner->*method)` on `event` exactly once however often it is called; a null
    /// event does nothing.
    template <class C, class M, class... Args>
    static void E_AddListener(engine::EngineEvent<Args...>* event, C* owner, void (M::*method)(Args...)) {
        MVUtility::AddEventListener(event, owner, method);
    }
    template <class C, class M, class... Args>
    static void E_AddListener(engine::EngineEvent<Args...>& event, C* owner, void (M::*method)(Args...)) {
        MVUtility::AddEventListener(&event, owner, method);
    }

    /// Adds `(owner->*method)()` to the button's click once however often it is called (the
    /// earlier registration is removed first); it is skipped once the owner is destroyed.
    /// A missing button does nothing.
    template <class C, class M>
    static void E_AddClickListener(engine::Button* button, C* owner, void (M::*method)()) {
        if (!button || !owner || !method) return;
        std::string key = ControlListenerRegistry::KeyOf(method);
        if (int old = ControlListenerRegistry::Forget(button, owner, key))
            button->onClick().RemoveListener(old);
        engine::Ref<C> target(owner);
        int id = button->onClick().AddListener([target, method] {
            if (C* o = target.get()) (o->*method)();
        });
        ControlListenerRegistry::Remember(button, owner, std::move(key), id);
    }
    /// The same for a toggle's change of state.
    template <class C, class M>
    static void E_AddChangedListener(engine::Toggle* toggle, C* owner, void (M::*method)(bool)) {
        if (!toggle || !owner || !method) return;
        std::string key = ControlListenerRegistry::KeyOf(method);
        if (int old = ControlListenerRegistry::Forget(toggle, owner, key))
            toggle->onValueChanged().RemoveListener(old);
        engine::Ref<C> target(owner);
        int id = toggle->onValueChanged().AddListener([target, method](const bool& on) {
            if (C* o = target.get()) (o->*method)(on);
        });
        ControlListenerRegistry::Remember(toggle, owner, std::move(key), id);
    }

    /// On all three axes the area's min <= the target's min and the area's max >= the target's max.
    static bool E_Contains(const Bounds& area, const Bounds& target);
    static bool E_DetectProtrusionX(const Bounds& area, const Bounds& target);
    static bool E_DetectProtrusionY(const Bounds& area, const Bounds& target);
    /// The centre to which `target` must move to lie inside `area`: pushed in on each axis where
    /// one side sticks out, centred on an axis where it is larger than the area.
    static engine::Vector3 E_AdjustPosition(const Bounds& area, const Bounds& target);

    /// (2 * aspect * size, 2 * size), the camera's orthographic size when none is given;
    /// zero for a missing camera.
    static engine::Vector2 E_GetOrthographicRectSize(const engine::Camera* camera);
    static engine::Vector2 E_GetOrthographicRectSize(const engine::Camera* camera, float size);
    /// The world rectangle an orthographic camera of that size centred on this one sees.
    static engine::Rect E_GetOrthographicRect(const engine::Camera* camera);
    static engine::Rect E_GetOrthographicRect(const engine::Camera* camera, float size);

    /// Name it and `co_await` it: ends once the animator's current state on layer 0 is `stateName`, at once
    /// when it already is; it never times out, but ends when the animator is gone.
    static engine::AnimatorStateWait E_WaitState(engine::Animator* animator, std::string_view stateName);

    /// Plays the legacy clip `clipName`; start it as a routine. With `useTimeScale` the engine
    /// plays it on game time and the routine ends at once, without `onComplete`. Otherwise it
    /// runs on real time (as under a paused game): each frame it sets the clip's normalised
    /// time from its own clock and samples; a looping clip starts over and never ends, any
    /// other stops at its end and, one frame later, `onComplete` is called. An unknown clip or
    /// a destroyed player ends the routine without `onComplete`.
    static engine::Routine E_Play(engine::LegacyAnimation* animation, const std::string& clipName,
                                  bool useTimeScale, const std::function<void()>& onComplete = {});

    /// Sets the mixer's exposed parameter to `volume` (linear, 0 to 1) in decibels; nothing
    /// for a missing mixer.
    static void E_SetVolume(engine::AudioMixer* mixer, std::string_view exposedName, float volume);
    /// A linear volume (0 to 1) in decibels, clamped to [MIN_DECIBEL, MAX_DECIBEL].
    static float VolumeToDecibel(float volume);

    /// `v` clamped between the lower and the upper curve evaluated at `t`.
    static float E_Clamp(const engine::AnimationCurve& lower, const engine::AnimationCurve& upper, float v,
                         float t);

private:
    static int DrawIndex(int size);
};

namespace detail {
/// How far a centre with half size `half` must move on one axis to lie in [min, max].
float FitMove(float centre, float half, float min, float max);
}  // namespace detail

}  // namespace morvella
