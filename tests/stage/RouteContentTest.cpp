// The route's stages as a whole: each stage plays a level of its own, the stars get dearer and
// the falls longer along the route, each checkpoint asks for no more coins than the stages
// before it hold, every level object template is placed on some stage, and each tutorial is
// asked for on one stage only.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/settings/MVGameSettings.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "map/MapWaypointDataList.h"
#include "map/WaypointTypeHelper.h"
#include "stage/levels/BaseReplacementSettings.h"
#include "stage/levels/DefaultReplacementUnit.h"
#include "stage/levels/LevelSettings.h"
#include "support/GameSettingsTest.h"
#include "support/Harness.h"

namespace morvella {
namespace {

constexpr int kCoinKind = 8;

class RouteContentTest : public testing::GameSettingsTest {
protected:
    void SetUp() override {
        GameSettingsTest::SetUp();
        if (HasFatalFailure()) return;
        route = MVGameSettings::main()->waypointDataList().get();
        ASSERT_NE(route, nullptr);
    }

    // The distinct coins a level's root and its other templates place.
    static int Coins(const LevelSettings& level) {
        std::vector<std::shared_ptr<engine::Template>> templates{level.levelRootPrefab()};
        if (level.levelOtherPrefabs())
            templates.insert(templates.end(), level.levelOtherPrefabs()->begin(),
                             level.levelOtherPrefabs()->end());
        std::set<int> coins;
        for (const auto& t : templates) {
            if (!t) continue;
            engine::SceneObject* root = engine::Instantiate(t);
            for (DefaultReplacementUnit* unit : root->GetComponentsInChildren<DefaultReplacementUnit>(true))
                if (unit->unitData().typeIdx.idx == kCoinKind) coins.insert(unit->unitData().idx.idx);
            engine::Destroy(root);
        }
        return static_cast<int>(coins.size());
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    MapWaypointDataList* route = nullptr;
};

TEST_F(RouteContentTest, EachStageHasItsOwnLevelAndDearerStarsThanTheOneBefore) {
    std::set<const LevelSettings*> levels;
    std::shared_ptr<MapWaypointData> before;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        if (!w || w->waypointType() != WaypointType::Stage) continue;
        SCOPED_TRACE(w->id());
        ASSERT_NE(w->levelSettings(), nullptr);
        EXPECT_TRUE(levels.insert(w->levelSettings().get()).second) << "a level no other stage plays";
        ASSERT_EQ(w->scoreAchievements().size(), 3u);
        if (before) {
            for (int star = 0; star < 3; ++star)
                EXPECT_GT(w->scoreAchievements()[star], before->scoreAchievements()[star])
                    << "star " << star + 1 << " dearer than on " << before->id();
        }
        before = w;
    }
}

// A chapter is the run of stages up to a checkpoint: its falls grow stage by stage, and its
// longest fall is longer than the longest of the chapter before (a chapter may open short).
TEST_F(RouteContentTest, TheFallsGrowWithinEachChapterAndFromChapterToChapter) {
    float previousLongest = 0, longest = 0, last = 0;
    int chapter = 0;
    auto close = [&] {
        EXPECT_GT(longest, previousLongest) << "the longest fall of chapter " << chapter;
        previousLongest = longest;
        longest = last = 0;
        ++chapter;
    };
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->id());
        if (w->waypointType() != WaypointType::Stage) {
            if (longest > 0) close();
            continue;
        }
        ASSERT_NE(w->levelSettings(), nullptr);
        const float fall = -w->levelSettings()->bottomPosition();
        EXPECT_GT(fall, last) << "longer than the stage before in its chapter";
        last = fall;
        longest = std::max(longest, fall);
    }
    if (longest > 0) close();
    EXPECT_GE(chapter, 2);
}

TEST_F(RouteContentTest, EachCheckpointNeedsNoMoreCoinsThanTheStagesBeforeItHold) {
    int placed = 0, required = 0;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->id());
        if (w->waypointType() == WaypointType::Stage && w->levelSettings())
            placed += Coins(*w->levelSettings());
        if (w->waypointType() != WaypointType::Checkpoint && w->waypointType() != WaypointType::AltCheckpoint)
            continue;
        EXPECT_LE(w->numOfRequiredStar(), placed) << "coins placed before it";
        EXPECT_GE(w->numOfRequiredStar(), required) << "no fewer than the checkpoint before";
        required = w->numOfRequiredStar();
    }
    EXPECT_GT(placed, 0);
}

// What the stages of the route place, followed from each level's templates: the templates
// reached (through replacement units resolved in the level's own table, "template" children,
// and template and settings paths in components) and the tutorials asked for per stage.
class RouteObjects {
public:
    RouteObjects() {
        const std::filesystem::path folder = engine::Assets::FullPath("templates/levels");
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
            if (file.path().extension() != ".json") continue;
            const std::string path =
                "templates/levels/" +
                std::filesystem::relative(file.path(), folder).replace_extension().generic_string();
            if (auto t = engine::Assets::Get<engine::Template>(path)) paths[t.get()] = path;
        }
    }

    void Level(const std::string& stage, const LevelSettings& level) {
        this->stage = stage;
        table = level.repSettingsTable().get();
        tutorials[stage];
        Visit(level.levelRootPrefab());
        Visit(level.levelEnvironmentBGPrefab());
        for (const auto* list : {&level.levelOtherPrefabs(), &level.bottomPositionPrefabs()})
            if (*list)
                for (const auto& t : **list) Visit(t);
        if (const auto& firsts = level.initialRepSettingsDict())
            for (int i = 0; i < firsts->Dict().Count(); ++i)
                if (auto entry = firsts->Dict().GetAt<BaseReplacementSettings>(i)) Visit(entry->GetPrefab());
    }

    std::map<const engine::Template*, std::string> paths;  // every template of the levels' folder
    std::set<std::string> used;
    std::map<std::string, std::set<int>> tutorials;  // requests per stage

private:
    void Visit(const std::shared_ptr<engine::Template>& t) {
        if (!t) return;
        auto known = paths.find(t.get());
        if (known != paths.end() && !used.insert(known->second).second) return;
        Walk(t->description());
    }

    void Walk(const nlohmann::json& j) {
        if (j.is_array()) {
            for (const auto& e : j) Walk(e);
        } else if (j.is_object()) {
            const auto type = j.find("type");
            const std::string kind = type != j.end() && type->is_string() ? type->get<std::string>() : "";
            if (kind == "DefaultReplacementUnit" && j.contains("unitData")) Unit(j["unitData"]);
            if (kind == "ActivationUIEventTrigger") tutorials[stage].insert(Int(j, "/_uiEvent", 0));
            if (kind == "ActionUIEventTrigger") tutorials[stage].insert(Int(j, "/_request", 0));
            for (const auto& [key, value] : j.items()) Walk(value);
        } else if (j.is_string()) {
            Path(j.get<std::string>());
        }
    }

    static int Int(const nlohmann::json& j, const char* pointer, int otherwise) {
        const nlohmann::json::json_pointer at(pointer);
        return j.contains(at) && j[at].is_number_integer() ? j[at].get<int>() : otherwise;
    }

    void Unit(const nlohmann::json& data) {
        if (!table) return;
        const int kind = Int(data, "/typeIdx/idx", -1);
        const nlohmann::json::json_pointer randomAt("/idx/random");
        const bool random =
            data.contains(randomAt) && data[randomAt].is_boolean() && data[randomAt].get<bool>();
        const int count = static_cast<int>(table->GetNamesInType(kind).size());
        for (int i = 0; i < count; ++i)
            if (random || i == Int(data, "/idx/idx", -1))
                if (auto entry = table->GetReplacementSettings(kind, i)) Visit(entry->GetPrefab());
    }

    // A template path is visited; a settings asset (a random decor list) is read as JSON and
    // walked for the paths it holds.
    void Path(const std::string& path) {
        if (path.rfind("templates/", 0) == 0) {
            Visit(engine::Assets::Get<engine::Template>(path));
        } else if (path.rfind("settings/", 0) == 0 && settings.insert(path).second) {
            std::ifstream in(engine::Assets::FullPath(path + ".json"));
            if (in) Walk(nlohmann::json::parse(in, nullptr, false));
        }
    }

    std::string stage;
    const ReplacementSettingsTable* table = nullptr;
    std::set<std::string> settings;
};

TEST_F(RouteContentTest, EveryLevelObjectTemplateIsPlacedOnSomeStage) {
    RouteObjects objects;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        if (!w || w->waypointType() != WaypointType::Stage || !w->levelSettings()) continue;
        objects.Level(w->id(), *w->levelSettings());
    }
    ASSERT_GT(objects.paths.size(), 40u) << "the level templates' folder";
    for (const auto& [t, path] : objects.paths) {
        // A stage's own templates and the authoring sources of a tool-made level are no kind.
        const std::string kind = path.substr(std::string("templates/levels/").size());
        if (kind.rfind("authoring/", 0) == 0 || (kind.size() > 3 && kind[0] == 'S' && kind[3] == '/'))
            continue;
        EXPECT_TRUE(objects.used.count(path)) << path << " is placed on no stage";
    }
}

// Each tutorial stops the stage where its action is first needed, and no later stage repeats it.
TEST_F(RouteContentTest, EachTutorialIsAskedForOnOneStageOfTheRoute) {
    RouteObjects objects;
    for (int i = 0; i < route->Count(); ++i) {
        auto w = route->GetAt(i);
        if (!w || w->waypointType() != WaypointType::Stage || !w->levelSettings()) continue;
        objects.Level(w->id(), *w->levelSettings());
    }
    std::map<int, std::vector<std::string>> stages;
    for (const auto& [stage, requests] : objects.tutorials)
        for (int request : requests) stages[request].push_back(stage);
    for (int request = 1; request <= 6; ++request) {
        SCOPED_TRACE("tutorial request " + std::to_string(request));
        ASSERT_EQ(stages[request].size(), 1u) << "asked for on one stage";
    }
}

}  // namespace
}  // namespace morvella
