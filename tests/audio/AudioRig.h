#pragma once
// The audio tests' rig: a harness at 64 frames a second (frame times add up exactly) and the
// global audio objects of tests/assets/audio-game/templates/AudioRig (pooled effects with
// a 3D template whose Blip may count twice, a 2D template whose Bloop waits 0.5 s between
// starts, a template of its own mixer group, the players, four music sources, the listener).

#include <memory>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/ClipSettings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::testing {

constexpr double kFrame = 1.0 / 64.0;

/// Frames of `seconds` at 64 a second.
constexpr int Frames(double seconds) {
    return static_cast<int>(seconds * 64.0 + 0.5);
}

inline std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::Assets::Get<engine::AudioClip>("audio-game/clips/" + name);
}

class AudioRig {
public:
    AudioRig() : harness(HarnessOptions{.frameSeconds = kFrame}) {
        engine::Time::set_timeScale(1);
        root = engine::Instantiate(engine::Assets::Get<engine::Template>("audio-game/templates/AudioRig"));
        system = root ? root->GetComponent<Tolvane::AudioSystem>() : nullptr;
        // A clip's last start reads 0 until it first plays, so a minimum interval also
        // holds from the start of the game: begin a second in.
        harness.Step(Frames(1.0));
    }
    ~AudioRig() { engine::Time::set_timeScale(1); }

    engine::SceneObject* Child(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t ? t->sceneObject() : nullptr;
    }
    /// The settings entry of the clip beside the template `templateName`.
    Tolvane::ClipSettings::AudioClipData& Settings(const std::string& templateName) const {
        return Child(templateName)->GetComponent<Tolvane::ClipSettings>()->settings().front();
    }

    Harness harness;
    engine::SceneObject* root = nullptr;
    Tolvane::AudioSystem* system = nullptr;
};

}  // namespace morvella::testing
