/*
 * Moves characters with forces that follow the pointer, in two independent ways. In the attractor,
 * the start of a swipe fills a buffer of characters, pressed events pull those same characters,
 * and the end either hides the effect or lets the Fade routine go on pulling for a while. That
 * buffer and the measured press time link the three steps, so a new swipe has to stop an old fade
 * before it refills the buffer. The slide controller remembers no character and searches afresh on
 * each sample.
 */
#include "chain/charactercontrols/CharacterAttracor.h"

#include <algorithm>
#include <cmath>

#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVUtility.h"
#include "core/input/BaseSwipeObserver.h"
#include "core/input/BaseTouchEffect.h"
#include "core/input/ISlideEventProvider.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::CharacterControls {

// Attractor ------------------------------------------------------------------------------------

void CharacterAttracor::Start() {
    // The lower bound of 0 matters because a negative size cast to size_t would become enormous.
    // Both buffers have the same length, so one index pairs a collider with its character.
    _colliderBuffer.assign(static_cast<size_t>(std::max(_colliderBufferSize, 0)), {});
    _characterBuffer.assign(_colliderBuffer.size(), {});
    // The input source is chosen once, here; with none linked the attractor gets no swipes but
    // still follows slow motion.
    auto* swipe = engine::Input::touchSupported() ? _touchSwipe.get() : _mouseSwipe.get();
    if (swipe) {
        swipe->GetPressedObservable()
            .Subscribe([this](const SwipeEventData_v2& e) { OnPressedSwipe(e); })
            .AddTo(this);
        swipe->GetBeganObservable()
            .Subscribe([this](const SwipeEventData_v2& e) { OnBeganSwipe(e); })
            .AddTo(this);
        swipe->GetEndedObservable()
            .Subscribe([this](const SwipeEventData_v2& e) { OnEndedSwipe(e); })
            .AddTo(this);
        swipe->SetPredicate([this] { return BeginPredicater(); });
    }
    MVUtility::AddEventListener(MVRuntimeEvents::OnEnterSlowmotion(), this,
                                &CharacterAttracor::HandleEnterSlowmotion);
    MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), this,
                                &CharacterAttracor::HandleExitSlowmotion);
}

engine::Vector3 CharacterAttracor::ToWorld(engine::Vector2 screen) const {
    const engine::Camera* camera = _targetCamera.get();
    if (!camera) return {screen.x, screen.y, 0};
    // The depth is the camera's distance to the plane z = 0: a camera at z = -10 looking along +z
    // gives 10, so the result lies on that plane.
    return camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
}

bool CharacterAttracor::BeginPredicater() const {
    return MVRuntimeData::CanControlPlayer();
}

int CharacterAttracor::AllocOverlappedCharacters(engine::Vector2 screenPosition, float radius) {
    // Old entries must go first, since this search may fill fewer slots than the last one did.
    ReleaseAllocated();
    const engine::Vector3 w = ToWorld(screenPosition);
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapCircleAll({w.x, w.y}, radius, _layer);
    _allocationNum = 0;
    // Colliders beyond the buffer are ignored: with 32 slots, a 33rd hit is neither stored nor
    // counted.
    for (size_t i = 0; i < found.size() && i < _colliderBuffer.size(); ++i) {
        _colliderBuffer[i].Reset(found[i]);
        // The character must sit on the collider's own object. Other hits leave a null slot and
        // are not counted, so three hits with one character answer 1, and readers of the buffer
        // have to skip gaps.
        PeltoCharacter* c = found[i] ? found[i]->sceneObject()->GetComponent<PeltoCharacter>() : nullptr;
        _characterBuffer[i].Reset(c);
        if (c) ++_allocationNum;
    }
    return _allocationNum;
}

void CharacterAttracor::ReleaseAllocated() {
    for (auto& c : _colliderBuffer) c.Reset();
    for (auto& c : _characterBuffer) c.Reset();
    _allocationNum = 0;
}

void CharacterAttracor::AttractAllocatedCharacters(engine::Vector3 worldPosition, float forceScale,
                                                   engine::ForceMode mode) {
    for (const auto& ref : _characterBuffer) {
        PeltoCharacter* c = ref.get();
        engine::Rigidbody* body = c ? c->myRb2d() : nullptr;
        // This skips the gaps and also characters destroyed since the swipe began.
        if (!body) continue;
        // The offset is not normalized, so the pull grows with distance and fades out at the
        // target: 3 units away at scale 2 gives 6 before the axis weights. Only the main body is
        // pulled.
        const engine::Vector3 d = worldPosition - c->transform().position();
        const engine::Vector2 f{d.x * forceScale, d.y * forceScale};
        body->AddForce({f.x * _xWeight, f.y * _yWeight}, mode);
    }
}

void CharacterAttracor::AttractAllocatedCharactersWithScreenPosition(engine::Vector2 screenPosition,
                                                                     float forceScale,
                                                                     engine::ForceMode mode) {
    AttractAllocatedCharacters(ToWorld(screenPosition), forceScale, mode);
}

void CharacterAttracor::UpdateEffect(engine::Vector3 worldPos) {
    if (auto* effect = _effectController.get()) effect->transform().set_position(worldPos);
}

void CharacterAttracor::HideEffect() {
    if (auto* effect = _effectController.get()) effect->Hide();
}

void CharacterAttracor::OnBeganSwipe(const SwipeEventData_v2& e) {
    // A fade left running would keep pulling towards the old point and, at its end, release the
    // characters found below.
    if (_fadeCoroutine) StopRoutine(_fadeCoroutine);
    _fadeCoroutine = {};
    _timeOfPressed = 0;
    AllocOverlappedCharacters(e.currentPosition, _overlapSize);
    UpdateEffect(ToWorld(e.currentPosition));
    if (auto* effect = _effectController.get()) effect->Show();
}

void CharacterAttracor::OnPressedSwipe(const SwipeEventData_v2& e) {
    // While control is withheld the press time stands still too, so that time does not shorten a
    // later fade.
    if (!MVRuntimeData::CanControlPlayer()) return;
    _timeOfPressed += engine::Time::deltaTime();
    const engine::Vector3 w = ToWorld(e.currentPosition);
    if (_enableAttractor && _allocationNum > 0)
        AttractAllocatedCharacters(w, _attractForceScale, _attractForceMode);
    UpdateEffect(w);
}

void CharacterAttracor::OnEndedSwipe(const SwipeEventData_v2& e) {
    if (_allocationNum > 0) {
        if (_fadeCoroutine) StopRoutine(_fadeCoroutine);
        _fadeCoroutine = {};
        // The fade fills up the rest of the time: with 2 s set, a press of 0.5 s pulls for another
        // 1.5 s, and one of 2 s or more ends at once. The early return leaves hiding the effect to
        // Fade.
        if (_timeToFade > _timeOfPressed) {
            _fadeCoroutine = StartRoutine(Fade(_timeToFade - _timeOfPressed, e.currentPosition));
            return;
        }
    }
    // On this path the buffer keeps its entries; the next swipe's start clears them.
    HideEffect();
}

engine::Routine CharacterAttracor::Fade(float seconds, engine::Vector2 screenPosition) {
    float elapsed = 0;
    while (elapsed < seconds) {
        // The screen point stays fixed but is converted on each pass, so the world target follows
        // a moving camera.
        AttractAllocatedCharacters(ToWorld(screenPosition), _attractForceScale, _attractForceMode);
        co_await engine::NextFrame();
        // Added after the wait, so that it counts the frame that has just passed.
        elapsed += engine::Time::deltaTime();
    }
    HideEffect();
    ReleaseAllocated();
    // An empty handle keeps the next swipe from stopping a routine that has already finished.
    _fadeCoroutine = {};
}

void CharacterAttracor::HandleEnterSlowmotion() {
    _isSlowmotion = true;
}

void CharacterAttracor::HandleExitSlowmotion() {
    _isSlowmotion = false;
    // With the flag off, OnPressedSwipe still moves the effect but applies no force.
    _enableAttractor = false;
    HideEffect();
}

// The buffers, press time, slow-motion flag and fade handle are left out: Start, the swipes and
// the slow-motion events set them at run time.
void CharacterAttracor::Reflect(engine::Reflector& r) {
    r("_mouseSwipe", _mouseSwipe)("_touchSwipe", _touchSwipe)("_effectController", _effectController);
    r("_targetCamera", _targetCamera)("_layer", _layer)("_enableAttractor", _enableAttractor)("_overlapSize",
                                                                                              _overlapSize);
    r("_attractForceScale", _attractForceScale)("_xWeight", _xWeight)("_yWeight", _yWeight)(
        "_attractForceMode", _attractForceMode);
    r("_powerUnderNormal", _powerUnderNormal)("_powerUnderSlowmotion", _powerUnderSlowmotion)("_timeToFade",
                                                                                              _timeToFade);
    r("_colliderBufferSize", _colliderBufferSize);
}

// Slide controller -----------------------------------------------------------------------------

void ControllerBaseRaycast::Start() {
    for (auto& c : sceneObject()->components())
        if (auto* provider = dynamic_cast<ISlideEventProvider*>(c.get())) {
            provider->Slide().Subscribe([this](const SlideEventData& s) { Slide(s); }).AddTo(this);
            // Only the first provider on the object is heard, so a second one cannot double the
            // push.
            break;
        }
    MVUtility::AddEventListener(MVRuntimeEvents::OnEnterSlowmotion(), this,
                                &ControllerBaseRaycast::HandleEnterSlowmotion);
    MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), this,
                                &ControllerBaseRaycast::HandleExitSlowmotion);
}

void ControllerBaseRaycast::Slide(const SlideEventData& sample) {
    if (!MVRuntimeData::CanControlPlayer()) return;
    const engine::Vector2 c = sample.Current;
    const float width = MVGlobalExtensions::E_GetOrthographicRectSize(_targetCamera.get()).x;
    const engine::Collider* best = nullptr;
    // Starting at the full width drops colliders centred that far away or farther. Distance is
    // taken along x alone: centres 1.5 and 0.4 to the side make the second one win, whatever their
    // heights.
    float bestDistance = width;
    for (engine::Collider* collider : engine::Physics::OverlapBoxAll(c, {width, 2}, 0, _layer)) {
        const float d = std::abs(collider->transform().position().x - c.x);
        if (d < bestDistance) {
            best = collider;
            bestDistance = d;
        }
    }
    PeltoCharacter* character = best ? best->sceneObject()->GetComponent<PeltoCharacter>() : nullptr;
    // The nearest collider decides alone; if its object carries no character, the sample does
    // nothing.
    if (!character) return;
    const engine::Vector3 p = character->transform().position();
    const engine::Vector2 dir = (c - engine::Vector2{p.x, p.y}).normalized();
    // Dividing by the time scale strengthens the push in slow motion, doubling it at 0.5. The
    // lower bound avoids a division by zero while time is stopped.
    const float ts = std::clamp(engine::Time::timeScale(), 0.001f, 100.0f);
    const float power = _isSlowmotion ? _dragPowerAtSlowmotion : _dragPower;
    character->IterateRb2ds([&](engine::Rigidbody& body) {
        // The push shrinks as the body's horizontal speed grows: power 100 at speed 30 leaves 70,
        // or 140 at time scale 0.5. It is zero at speed 100 and turns against the direction beyond
        // that.
        const float push = power - std::abs(body.velocity().x);
        body.AddForce(dir * (push / ts), engine::ForceMode::Force);
    });
}

void ControllerBaseRaycast::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("layer", _layer)("dragPower", _dragPower)("dragPowerAtSlowmotion",
                                                                               _dragPowerAtSlowmotion);
}

MV_REGISTER_COMPONENT(CharacterAttracor);
MV_REGISTER_COMPONENT(ControllerBaseRaycast);
MV_REGISTER_COMPONENT(BaseCharacterDetector);

}  // namespace morvella::CharacterControls
