/*
 * Works out sizes and placements for a tree of interface elements, and avoids doing so when the
 * result would be the same. RebuildIfChanged keeps a record of the tree's shape and of the numbers
 * layout reads, and compares them with the present ones. It then returns, places only the elements
 * that moved, or calls Rebuild for the full passes. The record holds plain pointers, which are
 * gathered anew whenever the shape differs.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <cstring>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Parents come before their children in `out`, an order Rebuild relies on in both directions. An
// inactive object hides its whole subtree.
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
            if (auto* t = TypeCast<T>(c.get())) call(*t);
}

// Runs the enabled controllers of one object for one axis, those with controlsSelf() in the first
// pass and the others in the second.
void Controllers(RectTransform* rt, bool horizontal) {
    // Self-sizing first, so that groups place children inside the final size.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& c : rt->sceneObject()->components()) {
            auto* controller = TypeCast<ILayoutController>(c.get());
            if (!controller || !c->enabled() || controller->controlsSelf() != (pass == 0)) continue;
            if (horizontal)
                controller->SetLayoutHorizontal();
            else
                controller->SetLayoutVertical();
        }
}

/// The active tree in walk order: each transform, its components (the low bit set when
/// enabled), 0 after its children.
void Shape(Transform& t, std::vector<std::uintptr_t>& out) {
    SceneObject* o = t.sceneObject();
    if (!o->activeInHierarchy()) return;
    out.push_back(reinterpret_cast<std::uintptr_t>(&t));
    // Component addresses are even, which leaves the low bit free; switching a component on or off
    // therefore changes the shape.
    for (auto& c : o->components())
        out.push_back(reinterpret_cast<std::uintptr_t>(c.get()) | (c->enabled() ? 1u : 0u));
    for (Transform* child : t.children()) Shape(*child, out);
    // The closing 0 tells nesting apart: A with children B and C gives A B 0 C 0 0, while A over B
    // over C gives A B C 0 0 0 (components left out).
    out.push_back(0);
}

// Walks in the same way as Shape, so the pointers gathered here stay right for as long as the
// shape is the same.
void Parts(Transform& t, detail::LayoutRecord& record) {
    SceneObject* o = t.sceneObject();
    if (!o->activeInHierarchy()) return;
    if (auto* rt = o->GetComponent<RectTransform>()) record.rects.push_back(rt);
    // A text's sizes are dear to ask (its canvas found, its width worked out) and only change
    // with its settings, which count as a settings change, or with its rectangle.
    for (auto& c : o->components())
        if (c->enabled() && !TypeCast<Text>(c.get()))
            if (auto* e = TypeCast<ILayoutElement>(c.get())) record.elements.push_back(e);
    for (Transform* child : t.children()) Parts(*child, record);
}

// The value list holds 5 numbers for the canvas, 12 for each rectangle, then 7 for each layout
// element: two rectangles and one element make 5 + 24 + 7 = 36.
constexpr std::size_t kHead = 5, kPerRect = 12;

// The order matters to PlaceMovedOnly, which knows the local position as entries 0 and 1 and the
// anchored position as 8 and 9.
void RectValues(RectTransform& rt, float* out) {
    const Vector3 at = rt.transform().localPosition();
    const Vector2 v[5] = {rt.anchorMin(), rt.anchorMax(), rt.pivot(), rt.anchoredPosition(), rt.sizeDelta()};
    const float values[kPerRect] = {at.x,   at.y,   v[0].x, v[0].y, v[1].x, v[1].y,
                                    v[2].x, v[2].y, v[3].x, v[3].y, v[4].x, v[4].y};
    std::memcpy(out, values, sizeof values);
}

void Values(const detail::LayoutRecord& record, const Rect& rootRect, float scale, std::vector<float>& out) {
    out.assign(kHead + kPerRect * record.rects.size(), 0.0f);
    const float head[kHead] = {rootRect.x, rootRect.y, rootRect.width, rootRect.height, scale};
    std::memcpy(out.data(), head, sizeof head);
    for (std::size_t i = 0; i < record.rects.size(); ++i)
        RectValues(*record.rects[i], &out[kHead + kPerRect * i]);
    for (ILayoutElement* e : record.elements)
        out.insert(out.end(),
                   {e->minWidth(), e->preferredWidth(), e->flexibleWidth(), e->minHeight(),
                    e->preferredHeight(), e->flexibleHeight(), static_cast<float>(e->layoutPriority())});
}

// Compares bits rather than values, so an unchanged NaN counts as the same, while 0 and -0 differ.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Any enabled controller on the parent counts, a self-sizing one included, which at worst leads to
// a full pass.
bool PlacedByGroup(const RectTransform& rt) {
    RectTransform* parent = rt.parentRectTransform();
    if (!parent) return false;
    for (auto& c : parent->sceneObject()->components())
        if (c->enabled() && TypeCast<ILayoutController>(c.get())) return true;
    return false;
}

/// After a settled layout, when only the local or anchored positions of elements that no group
/// places have changed, a whole pass would change only their own placement: place just them.
bool PlaceMovedOnly(detail::LayoutRecord& record) {
    const std::vector<float>& was = record.values;
    const std::vector<float>& now = record.valuesNow;
    if (was.size() != now.size()) return false;
    if (std::memcmp(was.data(), now.data(), kHead * sizeof(float)) != 0) return false;
    const std::size_t rectsEnd = kHead + kPerRect * record.rects.size();
    if (std::memcmp(was.data() + rectsEnd, now.data() + rectsEnd, (was.size() - rectsEnd) * sizeof(float)) !=
        0)
        return false;
    record.moved.clear();
    for (std::size_t i = 0; i < record.rects.size(); ++i) {
        const float* a = &was[kHead + kPerRect * i];
        const float* b = &now[kHead + kPerRect * i];
        if (std::memcmp(a, b, kPerRect * sizeof(float)) == 0) continue;
        // A change in anchors, pivot or size can affect other elements, so only the two positions
        // may differ here.
        for (std::size_t f = 0; f < kPerRect; ++f)
            if (!SameBits(a[f], b[f]) && f != 0 && f != 1 && f != 8 && f != 9) return false;
        if (PlacedByGroup(*record.rects[i])) return false;
        record.moved.push_back(i);
    }
    // Nothing is placed until every rectangle has passed the checks, so a false return leaves the
    // work untouched for the full pass.
    for (std::size_t i : record.moved) {
        record.rects[i]->ApplyPlacement();
        // Read again after placing, since that may itself alter the values; the next comparison
        // must start from what is there now.
        RectValues(*record.rects[i], &record.values[kHead + kPerRect * i]);
    }
    return true;
}

bool Same(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

void LayoutRebuilder::RebuildIfChanged(Transform& root, const Rect& rootRect, float scale,
                                       detail::LayoutRecord& record, bool force) {
    // The walk is made only when the structure count has moved or no shape is held, as on the
    // first call or while the root is inactive.
    if (record.shape.empty() || record.structure != SceneObject::structureChanges()) {
        record.structure = SceneObject::structureChanges();
        record.shapeNow.clear();
        Shape(root, record.shapeNow);
        if (record.shapeNow != record.shape) {
            record.shape.swap(record.shapeNow);
            record.rects.clear();
            record.elements.clear();
            Parts(root, record);
            // The old values belong to other rectangles and elements, so a full layout must come
            // first.
            record.settled = false;
        }
    }
    Values(record, rootRect, scale, record.valuesNow);
    // PlaceMovedOnly has effects, so it comes last, tried only when nothing else calls for a full
    // layout.
    if (!force && record.settled && record.settings == settingsVersion &&
        (Same(record.valuesNow, record.values) || PlaceMovedOnly(record)))
        return;
    const std::uint64_t settings = settingsVersion;
    Rebuild(root);
    // Laid out again with nothing changed, the same passes would change nothing either.
    Values(record, rootRect, scale, record.values);
    // Settled means this layout left its own input as it found it. After a change, the first pass
    // usually moves something and stays unsettled; the next one changes nothing and settles, and
    // later calls can return early. A setter called during the passes raises the count and also
    // prevents settling.
    record.settled = Same(record.values, record.valuesNow) && settingsVersion == settings;
    record.settings = settingsVersion;
}

// The order of the passes is the point here: widths are settled through the whole tree before
// heights are asked for, because a height, such as that of wrapped text, can depend on the width.
void LayoutRebuilder::Rebuild(Transform& root) {
    ++rebuilds;
    std::vector<RectTransform*> elements;
    Collect(root, elements);
    // Walked backwards, children come before their parents, so a group adds up figures its
    // children have already worked out.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        Each<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    // Walked forwards, a parent has its final width before it divides it among its children.
    for (RectTransform* rt : elements) Controllers(rt, true);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        Each<ILayoutElement>(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    for (RectTransform* rt : elements) Controllers(rt, false);
    // Placement comes last, when both axes are final, and again parents first.
    for (RectTransform* rt : elements) rt->ApplyPlacement();
}

// Null is ignored. A rectangle on no canvas has its own tree rebuilt directly, with no record
// consulted or updated.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    if (Canvas* canvas = rect->canvas())
        canvas->UpdateLayout(true);
    else
        Rebuild(rect->transform());
}

}  // namespace engine
