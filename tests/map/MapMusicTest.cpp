// The map's music: "Main" plays the map key at full volume; the next scene change's begin
// fades it to 0 in 0.5 s with stop, on the music player, so the fade ends though the map
// unloads; the handler goes with its first call.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/BaseBGMPlayer.h"
#include "audio/MVAudioSettings.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "map/MapSceneMaster.h"
#include "map/MapTestKit.h"
#include "startup/SelectiveSceneLoader.h"
#include "support/Harness.h"

namespace morvella::testing {

/// The music player: notes plays and volumes; a fade notes its end after its time.
class MapRecordingMusic : public BaseBGMPlayer {
public:
    void PlayBGM(const std::string& channel, const std::string& key) override {
        Note("play " + channel + " " + key);
    }
    void SetVolume(const std::string& channel, float volume) override {
        Note("volume " + channel + " " + Number(volume));
    }
    engine::Routine SetVolume(const std::string& channelIn, float volume, float time, bool stop) override {
        const std::string channel = channelIn;
        Note("fade " + channel + " to " + Number(volume) + " over " + Number(time) +
             (stop ? " with stop" : ""));
        co_await engine::WaitForSeconds(time);
        Note("faded " + channel);
    }
};
MV_REGISTER_COMPONENT(MapRecordingMusic);

namespace {

TEST(MapMusic, PlaysOnEntryAndFadesOutOnThePlayerThoughTheMapUnloads) {
    Harness harness;
    auto audio = std::make_shared<MVAudioSettings>();
    engine::ReadContext context("audio");
    engine::ReadFields(nlohmann::json{{"_mapBgmKey", "Map Theme"}}, *audio, context);
    engine::Assets::Put("test/map/Audio", audio);
    auto settings = std::make_shared<MVGameSettings>();
    engine::ReadFields(nlohmann::json{{"_audioSettings", "test/map/Audio"}}, *settings, context);
    MVGameSettings::set_main(settings);

    engine::Instantiate(std::make_shared<engine::Template>(nlohmann::json::parse(R"({
      "name": "Global",
      "components": [{"type": "MapRecordingMusic"}, {"type": "TransitionController"},
                     {"type": "SelectiveSceneLoader", "_transition": ".",
                      "_loadingSettings": "settings/map/PinsSceneLoading", "_fadeOutTime": 0, "_fadeInTime": 0}]})")));
    auto enterMap = [] {
        return engine::Instantiate(std::make_shared<engine::Template>(
            nlohmann::json{{"name", "Map"}, {"components", {{{"type", "MapSceneMaster"}}}}}));
    };
    ClearTimeline();
    engine::SceneObject* map = enterMap();
    harness.Step();
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"play Main Map Theme", "volume Main 1"}));

    ClearTimeline();
    SelectiveSceneLoader::instance()->TransitScene("Credit");
    harness.Step();
    engine::DestroyImmediate(map);  // the map unloads
    harness.Step(40);
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"fade Main to 0 over 0.5 with stop", "faded Main"}));
    ASSERT_EQ(Timeline().size(), 2u);
    EXPECT_NEAR(Timeline()[1].seconds - Timeline()[0].seconds, 0.5, 0.05);

    ClearTimeline();
    enterMap();
    harness.Step();
    EXPECT_EQ(TimelineLines(), (std::vector<std::string>{"play Main Map Theme", "volume Main 1"}))
        << "back at full";
    MVGameSettings::set_main(nullptr);
}

}  // namespace
}  // namespace morvella::testing
