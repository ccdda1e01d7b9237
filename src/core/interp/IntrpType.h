#pragma once
// The four easings of the tweens, and the angle helpers the angle tweens use.

#include <functional>

namespace morvella {

enum class IntrpType { Liner = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3 };

/// An easing: b = start, d = difference, t = progress in 0..1; answers the value.
using IntrpProc = std::function<float(float b, float d, float t)>;

namespace Utilities {
float Liner(float b, float d, float t);
float EaseIn(float b, float d, float t);
float EaseOut(float b, float d, float t);
float EaseInOut(float b, float d, float t);
/// The shared easing for a type; values outside 0..3 give Liner.
const IntrpProc& ProcOf(IntrpType type);
/// Wraps into [0, 360).
float AdjustAngle(float degrees);
/// The shorter way from `from` to `to`; exactly +-180 stays as it is.
float CalcAngleDifference(float from, float to);
}  // namespace Utilities

}  // namespace morvella
