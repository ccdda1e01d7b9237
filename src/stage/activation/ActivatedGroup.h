#pragma once
// An activated object of the second family that creates templates of its settings when it
// turns on: for each entry, in order, a template picked by position (drawn when the entry asks
// for it), placed at the entry's position in the group's space and turned about z by an angle
// drawn from the entry's range, at the scene's root. Draws come from the engine's generator in
// a fixed order (index, then angle, entry by entry; no angle for an entry without template), so
// a level with a locked random state looks the same every play. Turning off does nothing.
//
//   {"type": "ActivatedGroup", "replaceSettings": "settings/levels/S01/Birds",
//    "replaceDatas": [{"indexIsRandom": true, "position": [2, 0, 0], "minRotation": -20, "maxRotation": 20}]}

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ReflectIO.h"
#include "stage/activation/ActivatedObject.h"
#include "stage/activation/ReplaceObjectSettings.h"

namespace morvella {

class ActivatedGroup : public ActivatedObject {
public:
    struct ReplaceData {
        bool indexIsRandom = false;
        int selectedIndex = 0;
        /// In the group's local space.
        engine::Vector3 position;
        /// Degrees.
        float minRotation = 0;
        float maxRotation = 0;
        void Reflect(engine::Reflector& r) {
            r("indexIsRandom", indexIsRandom)("selectedIndex", selectedIndex)("position", position)(
                "minRotation", minRotation)("maxRotation", maxRotation);
        }
    };

    const std::shared_ptr<ReplaceObjectSettings>& replaceSettings() const { return _replaceSettings; }
    void set_replaceSettings(std::shared_ptr<ReplaceObjectSettings> settings) {
        _replaceSettings = std::move(settings);
    }
    std::vector<ReplaceData>& replaceDatas() { return _replaceDatas; }

    void Reflect(engine::Reflector& r) override;

protected:
    void OnActivate() override;
    void OnDisactivate() override {}

private:
    std::shared_ptr<ReplaceObjectSettings> _replaceSettings;
    std::vector<ReplaceData> _replaceDatas;
};

}  // namespace morvella
