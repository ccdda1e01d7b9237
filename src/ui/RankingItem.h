#pragma once
// One leaderboard row: position, name and value labels and a background shown only on the
// highlighted row. Names come from other players, so the row shows its labels as written,
// never as markup.
//
//   {"type": "RankingItem", "_positionLabel": "./Position", "_nameLabel": "./Name",
//    "_valueLabel": "./Value", "_background": "./Background"}

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace morvella {

class RankingItem : public engine::Component {
public:
    engine::Text* positionLabel() const { return _positionLabel.get(); }
    engine::Text* nameLabel() const { return _nameLabel.get(); }
    engine::Text* valueLabel() const { return _valueLabel.get(); }
    engine::Image* background() const { return _background.get(); }

    /// Writes the three labels that exist, each with markup shown as written.
    void SetTexts(const std::string& position, const std::string& name, const std::string& value);
    /// Shows the background in `color`, or hides it.
    void SetHighlight(bool highlighted, engine::Color color);

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Text> _positionLabel;
    engine::Ref<engine::Text> _nameLabel;
    engine::Ref<engine::Text> _valueLabel;
    engine::Ref<engine::Image> _background;
};

}  // namespace morvella
