#pragma once
// Bundles for the loader's tests: a small asset folder (a scene held only in a bundle, a
// shared template bundle, a bundle without dependencies) packed into a temporary folder, and
// the loader set up over it.

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "startup/StartupTestSupport.h"
#include "startup/bundles/ABLInit.h"
#include "startup/bundles/ABLSceneLoader.h"
#include "startup/bundles/AssetBundleLoader.h"
#include "startup/bundles/BundlePacker.h"

namespace morvella::testing {

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::string text;
    engine::Files::TryReadText(file, text);
    return text;
}

class BundleTest : public StartupTest {
public:
    BundleTest() {
        static int serial = 0;
        work = std::filesystem::temp_directory_path() /
               ("morvella-bundle-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(work);
        source = work / "source";
        WriteFile(source / "scenes/Held.json",
                  R"({"objects": [{"name": "Held", "components": [{"type": "Spy"}]}]})");
        WriteFile(source / "templates/shared/Thing.json", R"({"name": "Thing", "components": []})");
        WriteFile(source / "templates/loose/Other.json", R"({"name": "Thing", "components": []})");
        definition.bundles = {{"b", {"templates/shared/**"}, {}},
                              {"a", {"templates/loose/Other.json"}, {"b"}},
                              {"c", {"scenes/Held.json"}, {}}};
        engine::Files::SetDataFolder(work / "data");
    }
    ~BundleTest() override {
        engine::Files::SetDataFolder({});
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }

    /// Packs the definition into `work/AssetBundle/Linux`.
    void Pack() {
        std::string error;
        ASSERT_TRUE(ABL::BundlePacker::TryPack(definition, source, bundles(), error, nullptr, 1700000000))
            << error;
    }
    std::filesystem::path bundles() const { return work / "AssetBundle"; }
    std::filesystem::path file(const std::string& name) const { return bundles() / "Linux" / name; }

    /// The "ABL" object with a loader on it, its root set; the initialisation not yet run.
    void AddLoader(const std::string& root) {
        engine::SceneObject* abl = ABL::ABLInit::CreatePoller();
        if (!loader) loader = abl->AddComponent<ABL::AssetBundleLoader>();
        ABL::AssetBundleLoader::SetRootURI(root);
    }
    /// Steps frames until `done`, waiting a little real time between them (replies from a
    /// server take real time), for at most `frames` frames.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            harness.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    /// Runs the initialisation to its end; whether the loader is initialised afterwards.
    bool Initialize(int frames = 40) {
        engine::RoutineHandle routine = loader->StartRoutine(ABL::AssetBundleLoader::Initialize());
        StepUntil([&] { return !routine.IsRunning(); }, frames);
        return ABL::AssetBundleLoader::IsInitialized();
    }
    bool Settled(int frames = 40) {
        return StepUntil([] { return ABL::AssetBundleLoader::inProgressCount() == 0; }, frames);
    }
    static int Count(const std::string& name) {
        const ABL::AssetBundleObject* entry = ABL::AssetBundleLoader::Find(name);
        return entry ? entry->referencedCount : -1;
    }

    std::filesystem::path work;
    std::filesystem::path source;
    ABL::BundleDefinition definition;
    engine::Ref<ABL::AssetBundleLoader> loader;
};

}  // namespace morvella::testing
