#pragma once
// The animation module: what game code includes.
//
// - AnimationCurve: Hermite keys with in and out slopes, wrap modes, Evaluate(t); a field type
//   of settings assets and components ({"keys": [[0, 0], [1, 1]]}).
// - AnimationClip (settings asset): float curves on properties of an object and its children
//   (local position, rotation, scale, active, and whatever components offer through
//   AnimationTarget: colours, alpha, sprites), asset keys, and events that call methods by name.
// - AnimatorController (settings asset): parameters, layers, states and transitions.
// - Animator (component): plays a controller; parameters, layer weights, state queries, a
//   state wait for routines, scaled or unscaled time, controller swap at run time.
//
//   auto* animator = object->GetComponent<engine::Animator>();
//   animator->set_updateMode(engine::AnimatorUpdateMode::UnscaledTime);
//   animator->SetTrigger("Show");
//   engine::AnimatorStateWait shown = animator->WaitForState("Shown");
//   co_await shown;
//
// - LegacyAnimation (component): the older player; clips by name, one at a time, with a
//   state's time and an explicit Sample().
//
// A component that has animatable properties derives from AnimationTarget as well.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/LegacyAnimation.h"
