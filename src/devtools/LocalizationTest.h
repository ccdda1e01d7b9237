#pragma once
// A label's localized text, found on its own object when not set in the scene.
//
//   {"type": "LocalizationTest", "localized": "./", "key": 0}

#include "core/localization/LocalizationKey.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class LocalizationTest : public engine::Component {
public:
    TMPLocalizedText* localized() const { return _localized.get(); }

    void Reflect(engine::Reflector& r) override { r("localized", _localized)("key", _key); }

protected:
    void Start() override;

private:
    engine::Ref<TMPLocalizedText> _localized;
    LocalizationKey _key{};
};

}  // namespace morvella
