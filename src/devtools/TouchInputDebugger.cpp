/*
 * Rewrites a row of labels on each Update from the current touches, matching label and touch by
 * index. LabelText builds the string from its arguments alone, so it can be called without a
 * component or a real touch.
 */
#include "devtools/TouchInputDebugger.h"

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const char* PhaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            return "Began";
        case engine::TouchPhase::Moved:
            return "Moved";
        case engine::TouchPhase::Stationary:
            return "Stationary";
        case engine::TouchPhase::Ended:
            return "Ended";
        // Any value not listed above also reads as "Canceled".
        default:
            return "Canceled";
    }
}

}  // namespace

MV_REGISTER_COMPONENT(TouchInputDebugger);

void TouchInputDebugger::Reflect(engine::Reflector& r) {
    r("_texts", _texts);
}

// Touch 0 at (12.34, 5) that has just begun with finger id 3 gives "[0] : [pos] (12.3, 5.0)
// [phase] Began [finger] 3".
std::string TouchInputDebugger::LabelText(int index, const engine::Touch* touch) {
    std::string text = fmt::format("[{0}] : ", index);
    if (!touch) return text + "[none]";
    return text + fmt::format("[pos] ({:.1f}, {:.1f}) [phase] {} [finger] {}", touch->position.x,
                              touch->position.y, PhaseName(touch->phase), touch->fingerId);
}

void TouchInputDebugger::Update() {
    const int count = engine::Input::touchCount();
    for (size_t i = 0; i < _texts.size(); ++i) {
        engine::Text* label = _texts[i].get();
        // An empty slot is skipped without shifting the rest: label 2 still shows touch 2.
        if (!label) continue;
        const int index = static_cast<int>(i);
        // GetTouch is called only for an index below the count.
        if (index < count) {
            const engine::Touch touch = engine::Input::GetTouch(index);
            label->set_text(LabelText(index, &touch));
        } else {
            label->set_text(LabelText(index, nullptr));
        }
    }
}

}  // namespace morvella
