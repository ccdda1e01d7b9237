/*
 * Fills one leaderboard row from ready-made strings and toggles its highlight. Labels and
 * background are optional; a missing one is skipped.
 */
#include "ui/RankingItem.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(RankingItem);

namespace {

void Write(engine::Text* label, const std::string& text) {
    if (!label) return;
    // Markup is turned off before the text goes in, so a name such as "<b>Ann</b>" appears with
    // its tags instead of in bold.
    label->set_richText(false);
    label->set_text(text);
}

}  // namespace

void RankingItem::Reflect(engine::Reflector& r) {
    r("_positionLabel", _positionLabel)("_nameLabel", _nameLabel)("_valueLabel", _valueLabel)("_background",
                                                                                              _background);
}

void RankingItem::SetTexts(const std::string& position, const std::string& name, const std::string& value) {
    Write(_positionLabel.get(), position);
    Write(_nameLabel.get(), name);
    Write(_valueLabel.get(), value);
}

void RankingItem::SetHighlight(bool highlighted, engine::Color color) {
    engine::Image* background = _background.get();
    if (!background) return;
    background->sceneObject()->SetActive(highlighted);
    // The colour is applied only when highlighting; a hidden background keeps its old one.
    if (highlighted) background->set_color(color);
}

}  // namespace morvella
