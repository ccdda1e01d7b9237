#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void Collect(Transform& t, std::vector<RectTransform*>& out) {
    SceneObject* o = t.sceneObject();
    if (!o->activeInHierarchy()) return;
    if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    for (Transform* child : t.children()) Collect(*child, out);
}

template <class T>
void Each(RectTransform* rt, void (*call)(T&)) {
    for (auto& c : rt->sceneObject()->components())
        if (c->enabled())
            if (auto* t = dynamic_cast<T*>(c.get())) call(*t);
}

void Controllers(RectTransform* rt, bool horizontal) {
    // Self-sizing first, so that groups place children inside the final size.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& c : rt->sceneObject()->components()) {
            auto* controller = dynamic_cast<ILayoutController*>(c.get());
            if (!controller || !c->enabled() || controller->controlsSelf() != (pass == 0)) continue;
            if (horizontal)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        }
}

}  // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
    std::vector<RectTransform*> elements;
    Collect(root, elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        Each<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    for (RectTransform* rt : elements) Controllers(rt, true);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        Each<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    for (RectTransform* rt : elements) Controllers(rt, false);
    for (RectTransform* rt : elements) rt->ApplyPlacement();
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    if (Canvas* canvas = rect->canvas())
        canvas->UpdateLayout();
    else
        Rebuild(rect->transform());
}

}  // namespace engine
