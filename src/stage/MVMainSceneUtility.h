#pragma once
// Shared lookups of the stage scene for the camera rig and the level content. The world
// settings in force are the chain's (MVWorldSettings::Current): the in-scene world's while one
// lives, else those of the stage's main object, which installs itself as the stage source
// when it wakes.

#include <functional>
#include <memory>

namespace morvella {

class MVWorldSettings;

class MVMainSceneUtility {
public:
    /// Answers the stage's settings, or null once its owner is gone.
    using WorldSettingsSource = std::function<std::shared_ptr<MVWorldSettings>()>;

    /// The live MVWorld's settings (null when it holds none), else the stage source's, else null.
    static std::shared_ptr<MVWorldSettings> GetWorldSettings();

    /// Called by the stage's main object when it wakes; the last one wins. An empty source
    /// clears the slot.
    static void set_stageWorldSettingsSource(WorldSettingsSource source);
};

}  // namespace morvella
