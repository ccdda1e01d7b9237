/*
 * Fits boxes into areas, measures orthographic cameras, waits on and plays animations, and
 * converts volumes. Box fitting goes through detail::FitMove axis by axis, the camera overloads
 * without a size pass on the camera's own, and E_SetVolume converts through VolumeToDecibel.
 * E_Play is a coroutine that can run over many frames.
 */
#include "core/helpers/MVGlobalExtensions.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"

namespace morvella {

int MVGlobalExtensions::DrawIndex(int size) {
    return engine::Random::Range(0, size);
}

bool MVGlobalExtensions::E_Contains(const Bounds& area, const Bounds& target) {
    const engine::Vector3 aMin = area.min(), aMax = area.max(), tMin = target.min(), tMax = target.max();
    return aMin.x <= tMin.x && aMin.y <= tMin.y && aMin.z <= tMin.z && aMax.x >= tMax.x && aMax.y >= tMax.y &&
           aMax.z >= tMax.z;
}

// The comparisons are strict: a target flush with the area's edge does not protrude, in line with
// E_Contains.
bool MVGlobalExtensions::E_DetectProtrusionX(const Bounds& area, const Bounds& target) {
    return target.min().x < area.min().x || target.max().x > area.max().x;
}

bool MVGlobalExtensions::E_DetectProtrusionY(const Bounds& area, const Bounds& target) {
    return target.min().y < area.min().y || target.max().y > area.max().y;
}

// FitMove gives a signed shift per axis; the result is the new centre, and neither box is changed.
engine::Vector3 MVGlobalExtensions::E_AdjustPosition(const Bounds& area, const Bounds& target) {
    const engine::Vector3 min = area.min(), max = area.max(), c = target.center, h = target.extents;
    return {c.x + detail::FitMove(c.x, h.x, min.x, max.x), c.y + detail::FitMove(c.y, h.y, min.y, max.y),
            c.z + detail::FitMove(c.z, h.z, min.z, max.z)};
}

engine::Vector2 MVGlobalExtensions::E_GetOrthographicRectSize(const engine::Camera* camera) {
    return camera ? E_GetOrthographicRectSize(camera, camera->orthographicSize()) : engine::Vector2{};
}

engine::Vector2 MVGlobalExtensions::E_GetOrthographicRectSize(const engine::Camera* camera, float size) {
    if (!camera) return {};
    return {2 * camera->aspect() * size, 2 * size};
}

engine::Rect MVGlobalExtensions::E_GetOrthographicRect(const engine::Camera* camera) {
    return camera ? E_GetOrthographicRect(camera, camera->orthographicSize()) : engine::Rect{};
}

engine::Rect MVGlobalExtensions::E_GetOrthographicRect(const engine::Camera* camera, float size) {
    if (!camera) return {};
    const engine::Vector2 extent = E_GetOrthographicRectSize(camera, size);
    const engine::Vector3 p = camera->transform().position();
    // The rect starts at its low corner: size 5 and aspect 2 give 20 by 10, so a camera at (3, 1)
    // yields a corner at (-7, -4).
    return {p.x - extent.x / 2, p.y - extent.y / 2, extent.x, extent.y};
}

engine::AnimatorStateWait MVGlobalExtensions::E_WaitState(engine::Animator* animator,
                                                          std::string_view stateName) {
    // The wait owns a copy of the name, so the caller's characters need not outlive it.
    return engine::AnimatorStateWait{engine::Ref<engine::Animator>(animator), std::string(stateName), 0};
}

engine::Routine MVGlobalExtensions::E_Play(engine::LegacyAnimation* animation, const std::string& clipNameIn,
                                           bool useTimeScale, const std::function<void()>& onCompleteIn) {
    // The parameters are references and the body resumes in later frames, so it works on copies
    // held in the coroutine frame.
    const std::string clipName = clipNameIn;
    const std::function<void()> onComplete = onCompleteIn;
    if (!animation) co_return;
    if (useTimeScale) {
        animation->Play(clipName);
        co_return;
    }
    if (!animation->Play(clipName)) co_return;
    // The component can be destroyed between frames, so the loop reaches it through this reference
    // and looks the state up anew each time.
    engine::Ref<engine::LegacyAnimation> player(animation);
    // The clock below is the clip's only time: the engine's scaled advance is held meanwhile.
    animation->GetState(clipName)->set_speed(0);
    float clock = 0;
    while (true) {
        engine::LegacyAnimationState* state = player ? player->GetState(clipName) : nullptr;
        if (!state) co_return;
        clock += engine::Time::unscaledDeltaTime();
        const float length = state->length();
        // A clip of length 0 goes straight to its end, which avoids dividing by zero.
        state->set_normalizedTime(length > 0 ? clock / length : 1);
        player->Sample();
        if (clock >= length) {
            if (state->loop()) {
                clock = 0;
            } else {
                // Lifts the hold put on the speed before the loop, so the state is not left
                // frozen.
                state->set_speed(1);
                player->Stop(clipName);
                break;
            }
        }
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    if (onComplete) onComplete();
}

void MVGlobalExtensions::E_SetVolume(engine::AudioMixer* mixer, std::string_view exposedName, float volume) {
    if (!mixer) return;
    mixer->SetFloat(exposedName, VolumeToDecibel(volume));
}

float MVGlobalExtensions::E_Clamp(const engine::AnimationCurve& lower, const engine::AnimationCurve& upper,
                                  float v, float t) {
    const float min = lower.Evaluate(t);
    const float max = upper.Evaluate(t);
    // The lower bound is tested first, so it wins for a v below it even where the curves cross.
    if (v < min) return min;
    return v > max ? max : v;
}

float MVGlobalExtensions::VolumeToDecibel(float volume) {
    const float decibel = 20.0f * std::log10(volume);  // -inf for 0, NaN below 0
    // std::clamp would let NaN through, so it is caught first; the -inf of volume 0 clamps to
    // MIN_DECIBEL.
    if (std::isnan(decibel)) return MIN_DECIBEL;
    return std::clamp(decibel, MIN_DECIBEL, MAX_DECIBEL);
}

namespace detail {

// In a range of 0 to 10, centre 9 with half 2 reaches 11 and moves by -1. Centre 4.5 with half 7
// sticks out on both sides, so it moves by the mean of 2.5 and -1.5, which is 0.5, to the middle.
float FitMove(float centre, float half, float min, float max) {
    const bool low = min > centre - half;
    const bool high = max < centre + half;
    const float lowMove = min - (centre - half);
    const float highMove = max - (centre + half);
    if (low && high) return (lowMove + highMove) / 2;
    if (low) return lowMove;
    if (high) return highMove;
    return 0;
}

}  // namespace detail

}  // namespace morvella
