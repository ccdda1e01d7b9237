/*
 * Registers the two line components and binds their references by name; PrintColumn binds the
 * shared line fields through PrintItem first, then adds its two cells.
 */
#include "ui/printer/PrintItem.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PrintItem);
MV_REGISTER_COMPONENT(PrintColumn);

void PrintItem::Reflect(engine::Reflector& r) {
    r("_rectTransform", _rectTransform)("_text", _text)("_localizedText", _localizedText)("_image", _image);
}

void PrintColumn::Reflect(engine::Reflector& r) {
    PrintItem::Reflect(r);
    r("_numText", _numText)("_localizedNumText", _localizedNumText)("_valueText", _valueText)(
        "_localizedvalueText", _localizedvalueText);
}

}  // namespace morvella
