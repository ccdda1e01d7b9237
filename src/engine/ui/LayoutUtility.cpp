/*
 * Answers what size an object wants on an axis by asking all its enabled layout elements and
 * choosing one answer. Each size is chosen separately, so the minimum may come from one component
 * and the preferred size from another. Nothing is stored: each call asks the components again.
 */
#include <limits>

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// The winning answer of the enabled layout elements on the object: highest priority with a
/// say, the largest value among equals; `fallback` when none has a say.
template <class F>
float Property(const RectTransform& rect, F read, float fallback) {
    int bestPriority = std::numeric_limits<int>::min();
    float best = fallback;
    bool found = false;
    for (auto& c : rect.sceneObject()->components()) {
        auto* element = TypeCast<ILayoutElement>(c.get());
        if (!element || !c->enabled()) continue;
        float v = read(*element);
        // A negative value is no answer, so the component is passed over for this size whatever
        // its priority.
        if (v < 0) continue;
        int priority = element->layoutPriority();
        // Content asking for 80 at priority 0 loses to 50 at priority 1; between 50 and 60 at the
        // same priority, 60 wins.
        if (!found || priority > bestPriority || (priority == bestPriority && v > best)) {
            best = v;
            bestPriority = priority;
            found = true;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float min = GetMinSize(rect, axis);
    float preferred = axis == 0
                          ? Property(
                                rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                          : Property(
                                rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // The preferred size is never below the minimum: 100 and 60 give 100.
    return std::max(min, preferred);
}

// With no answer the result is 0 rather than -1, so callers can add these up without a check.
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Property(
                           rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

// One enabled component with the flag set is enough, whatever others on the object say; a disabled
// one has no effect.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    for (LayoutElement* e : rect.sceneObject()->GetComponents<LayoutElement>())
        if (e->enabled() && e->ignoreLayout()) return true;
    return false;
}

}  // namespace engine
