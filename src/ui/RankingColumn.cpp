/*
 * Forwards a pointer click to `Click`, which publishes the column's current `StatSettings` to
 * subscribers; that pointer is null until `set_statSettings` has been called.
 */
#include "ui/RankingColumn.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(RankingColumn);

void RankingColumn::Reflect(engine::Reflector& r) {
    r("_button", _button)("_updateNotification", _updateNotification);
}

void RankingColumn::SetNotification(bool shown) {
    if (engine::SceneObject* badge = _updateNotification.get()) badge->SetActive(shown);
}

void RankingColumn::OnPointerClick(engine::PointerEventData&) {
    Click();
}

}  // namespace morvella
