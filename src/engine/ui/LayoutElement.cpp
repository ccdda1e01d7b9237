/*
 * Registers the component and hands its fields to the reflector directly, without counting a
 * settings change; `_layoutPriority` has no setter, so it can be given another value only here.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Reflect(Reflector& r) {
    r("_ignoreLayout", _ignoreLayout)("_minWidth", _minWidth)("_minHeight", _minHeight);
    r("_preferredWidth", _preferredWidth)("_preferredHeight", _preferredHeight);
    r("_flexibleWidth", _flexibleWidth)("_flexibleHeight", _flexibleHeight)("_layoutPriority",
                                                                            _layoutPriority);
}

}  // namespace engine
