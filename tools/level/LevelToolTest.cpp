// The level tool's commands on a small asset folder made afresh for each test: what each
// writes, the same seed giving the same bytes, and the paths and inputs it refuses without
// writing anything.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tools/level/LevelTool.h"

namespace morvella::level {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The fixture tree the expected numbers come from. Placed has units at (-1, 0) and (3, 2), so
// their bounds are 4 by 2 with centre (1, 1), while its box starts at 50 by 50 so that a refit
// shows. Empty is a group path without units, Main a section without an area or grid of its own,
// Old a section that carries both, and Plain is no section at all. Changing a position here
// changes expectations in several tests.
const char* kRoot = R"({"name": "FixtureRoot", "children": [
  {"name": "Groups", "children": [
    {"name": "Placed", "position": [4, -10], "components": [
      {"type": "BoxCollider", "_size": [50, 50], "_isTrigger": true},
      {"type": "DefaultReplacementUnitGroup", "groupCollider": "FixtureRoot/Groups/Placed"}],
     "children": [
      {"name": "U0", "position": [-1, 0], "components": [{"type": "DefaultReplacementUnit",
        "unitData": {"localPosition": [-1, 0, 0], "typeIdx": {"idx": 0}, "idx": {"idx": 1}}}]},
      {"name": "U1", "position": [3, 2], "components": [{"type": "DefaultReplacementUnit",
        "unitData": {"localPosition": [3, 2, 0], "typeIdx": {"idx": 4}, "idx": {"idx": 0}}}]}]},
    {"name": "Empty"}]},
  {"name": "Main", "position": [0, -50], "components": [{"type": "DefaultSection"}]},
  {"name": "Old", "position": [0, -100], "components": [{"type": "DefaultSection"},
    {"type": "TempActivatedSection1", "area": [-10, -10, 20, 20]},
    {"type": "TempSectionGenerator1", "gridSize": [10, 10]}, {"type": "TempActivatedGroup1"}]},
  {"name": "Plain"}]})";

// Each test gets its own asset folder and runs commands in-process through Tool, which keeps the
// exit code's companion texts in output and errors. Tests then read the written files back with
// Text for exact bytes or Read for values, and use At and Component to find their way in the
// parsed tree.
class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "morvella-level-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the directory, so it needs a writable
        // buffer, and folder can only be taken from pattern afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The asset folder sits one level below the temporary one, so a path that climbs out with
        // ".." still lands where the tests can look for it and TearDown removes it.
        assets = folder / "assets";
        // Eleven empty names put "Activated" at index 11, the layer number the built group is
        // expected to carry.
        Put("settings/PhysicsSettings",
            R"({"type": "PhysicsSettings", "_layerNames": ["", "", "", "", "", "", "", "", "", "", "", "Activated"]})");
        Put("templates/Root", kRoot);
        // Less the offset (1, 2), the units at (3, 3) and (1, 2) come to (2, 1) and (0, 0) in a
        // built group.
        Put("formations/Pair", R"({"type": "DefaultFormationSettingsObject", "offsetFromGravity": [1, 2, 0],
            "unitDatas": [{"localPosition": [3, 3, 0], "typeIdx": {"idx": 0}, "idx": {"idx": 2}},
                          {"localPosition": [1, 2, 0], "typeIdx": {"idx": 2}, "idx": {"idx": 0}}]})");
        Put("formations/Single", R"({"type": "DefaultFormationSettingsObject",
            "unitDatas": [{"localPosition": [0, 0, 0]}]})");
        // With randomRange 1 the tests below expect a group at every grid point, which makes
        // counts and positions predictable. The range of 3 serves the test that compares two runs
        // with one seed.
        Put("locations/Every", R"({"type": "RandomSectionLocationSettingsObject", "randomRange": 1})");
        Put("locations/Third", R"({"type": "RandomSectionLocationSettingsObject", "randomRange": 3})");
        Put("templates/Crate",
            R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "_shape": 1}]})");
        Put("settings/Entry", R"({"type": "DefaultReplacementSettings", "displayName": "Crate",
            "prefab": "templates/Crate"})");
        // The table leads to this dictionary, its first item to settings/Entry, and that to
        // templates/Crate. The second item has a key but no value, which gives the tests an entry
        // that exists but has no template.
        Put("settings/Obstacles", R"({"type": "DictionaryObject", "dict": {"items": [
            {"key": "Crate", "value": "settings/Entry"}, {"key": "Gone"}]}})");
        Put("settings/Table",
            R"({"type": "ReplacementSettingsTable", "ObstaclesDict": "settings/Obstacles"})");
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload taking an error_code does not throw on a filesystem error, so a failed
        // cleanup cannot fail a test that passed.
        fs::remove_all(folder, ignored);
    }

    // Takes an asset path without its extension, makes the folders it needs and replaces any file
    // already there. The stream is a temporary, so it is flushed and closed by the end of the
    // statement and the next command sees the whole text.
    void Put(const std::string& path, const std::string& text) {
        const fs::path file = assets / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // A file that cannot be opened reads as an empty string, not as an error.
    std::string Text(const std::string& path) const {
        std::ifstream in(assets / (path + ".json"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Parsing throws on malformed or empty text, so reading a file that was not written ends the
    // test rather than giving an empty value.
    Json Read(const std::string& path) const { return Json::parse(Text(path)); }

    // Puts the asset folder in front of the arguments, so even an empty list reaches Run with
    // --assets but no command. Each call replaces output and errors, so check them before the next
    // call.
    int Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--assets", assets.string()});
        std::ostringstream out, err;
        // The qualified name is needed: testing::Test has a member called Run, which an
        // unqualified call would find first.
        const int code = morvella::level::Run(args, out, err);
        output = out.str();
        errors = err.str();
        return code;
    }

    // The children of the object at "A/B" of a written template.
    static const Json& At(const Json& root, std::initializer_list<const char*> path) {
        // Walks down one name at a time, starting with the children of root, so the path leaves
        // out the root's own name. It returns the object the path ends at, as a reference into
        // root that is valid only while root lives.
        const Json* node = &root;
        for (const char* name : path) {
            const Json* next = nullptr;
            // The loop does not stop at a match, so among siblings of the same name the last one
            // wins. The const lookup adds no missing key, so each object on the way must hold
            // "children".
            for (const Json& child : (*node)["children"])
                if (child["name"] == name) next = &child;
            if (!next) throw std::runtime_error(std::string("no ") + name);
            node = next;
        }
        return *node;
    }
    // Returns the first component of that type, or null if there is none. The pointer goes into
    // object, so object must outlive it.
    static const Json* Component(const Json& object, const char* type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }

    fs::path folder, assets;
    std::string output, errors;
};

TEST_F(LevelToolTest, AFormationTakesTheGroupsUnitsWithTheirCentreAsOffset) {
    ASSERT_EQ(Tool({"formation", "templates/Root", "FixtureRoot/Groups/Placed", "formations/Made"}), 0)
        << errors;
    const Json made = Read("formations/Made");
    EXPECT_EQ(made["type"], "DefaultFormationSettingsObject");
    EXPECT_EQ(made["offsetFromGravity"], Json::parse("[1.0, 1.0, 0.0]"));
    ASSERT_EQ(made["unitDatas"].size(), 2u);
    // The second unit is U1, although its idx is 0 and U0's is 1: units follow the order of the
    // children. Its position stays relative to the group, without the offset taken off.
    EXPECT_EQ(made["unitDatas"][1]["localPosition"], Json::parse("[3.0, 2.0, 0.0]"));
    EXPECT_EQ(made["unitDatas"][1]["typeIdx"]["idx"], 4);
    EXPECT_NE(output.find("2 units"), std::string::npos);
    EXPECT_NE(output.find("4 by 2"), std::string::npos) << output;

    // A group without units and a path that leads nowhere are both refused with 1, and the first
    // must not leave an empty formation behind.
    EXPECT_EQ(Tool({"formation", "templates/Root", "FixtureRoot/Groups/Empty", "formations/None"}), 1);
    EXPECT_NE(errors.find("holds no replacement units"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(assets / "formations/None.json"));
    EXPECT_EQ(Tool({"formation", "templates/Root", "FixtureRoot/Nowhere", "formations/None"}), 1);
}

TEST_F(LevelToolTest, AGroupFromAFormationIsWrittenWithItsUnitsLinked) {
    const std::string formationBefore = Text("formations/Pair");
    ASSERT_EQ(Tool({"group", "formations/Pair", "templates/Root", "FixtureRoot/Main", "--at", "2,0", "--out",
                    "templates/Built"}),
              0)
        << errors;
    EXPECT_EQ(Text("formations/Pair"), formationBefore) << "the formation is never written";
    const Json built = Read("templates/Built");
    const Json& group = At(built, {"Main", "Group"});
    // The --at point is used as the position under Main. Main itself stands at (0, -50), and that
    // is not taken off, unlike with the place command.
    EXPECT_EQ(group["position"], Json::parse("[2.0, 0.0, 0.0]"));
    EXPECT_EQ(group["layer"], 11);
    ASSERT_EQ(group["children"].size(), 2u);
    EXPECT_EQ(group["children"][0]["name"], "Unit");
    EXPECT_EQ(group["children"][0]["position"], Json::parse("[2.0, 1.0, 0.0]"))
        << "(3, 3) less the offset (1, 2)";
    const Json* box = Component(group, "BoxCollider");
    ASSERT_NE(box, nullptr);
    // The units at (2, 1) and (0, 0) span 2 by 1, so the expected height of 2 is more than their
    // bare span.
    EXPECT_EQ((*box)["_size"], Json::parse("[2.0, 2.0]"));
    const Json* replacement = Component(group, "DefaultReplacementUnitGroup");
    ASSERT_NE(replacement, nullptr);
    ASSERT_EQ((*replacement)["_units"].size(), 2u) << "linked when written";
    // Each link names a unit component of the group by its written id.
    const Json* unit = Component(group["children"][1], "DefaultReplacementUnit");
    ASSERT_NE(unit, nullptr);
    // Link 1 must match child 1, so the links are checked to follow the order of the children.
    EXPECT_EQ((*replacement)["_units"][1]["$ref"], (*unit)["$id"]);
    EXPECT_EQ((*replacement)["groupCollider"]["$ref"], (*box)["$id"]);
    EXPECT_FALSE(Component(At(built, {"Plain"}), "DefaultSection")) << "untouched objects stay as they were";
    EXPECT_FALSE(At(built, {"Plain"}).contains("$id")) << "unreferenced objects carry no id";

    // What it wrote builds again, and the same command gives the same bytes.
    ASSERT_EQ(Tool({"fit", "templates/Built", "--out", "templates/Again"}), 0) << errors;
    ASSERT_EQ(Tool({"group", "formations/Pair", "templates/Root", "FixtureRoot/Main", "--at", "2,0", "--out",
                    "templates/Built2"}),
              0);
    // Comparing text rather than parsed values also holds the written ids, key order and number
    // format to being repeatable. The fit above wrote to templates/Again so that Built stays as
    // the group command left it.
    EXPECT_EQ(Text("templates/Built2"), Text("templates/Built"));
}

TEST_F(LevelToolTest, FitRefitsEveryGroupsBox) {
    // Without --out the command writes back to the template it read, so the result is read from
    // templates/Root.
    ASSERT_EQ(Tool({"fit", "templates/Root"}), 0) << errors;
    const Json fitted = Read("templates/Root");
    const Json* box = Component(At(fitted, {"Groups", "Placed"}), "BoxCollider");
    EXPECT_EQ((*box)["_size"], Json::parse("[4.0, 2.0]"));
    EXPECT_EQ((*box)["_offset"], Json::parse("[1.0, 1.0]"));
    EXPECT_NE(output.find("fitted 2 groups"), std::string::npos) << output;
}

TEST_F(LevelToolTest, FillingASectionIsRepeatableBySeedAndClearingEmptiesIt) {
    // The area of 20 by 40 with a grid of 10 by 10 gives 2 columns of 4 rows, so 8 points. The
    // seed, the output and the location settings are the only things that vary between calls.
    auto fill = [&](const char* seed, const char* out, const char* location = "locations/Third") {
        return Tool({"fill", "templates/Root", "FixtureRoot/Main", "--formation", "formations/Pair",
                     "--formation", "formations/Single", "--location", location, "--area", "0,0,20,40",
                     "--grid", "10,10", "--seed", seed, "--out", out});
    };
    // Both runs must succeed before the texts are compared, since Text gives the same empty string
    // for two missing files.
    ASSERT_EQ(fill("7", "templates/A"), 0) << errors;
    ASSERT_EQ(fill("7", "templates/B"), 0);
    EXPECT_EQ(Text("templates/A"), Text("templates/B")) << "the same seed, the same file";
    ASSERT_EQ(fill("1", "templates/Every", "locations/Every"), 0);
    EXPECT_NE(output.find("built 8 groups at 8 points"), std::string::npos) << output;
    const Json every = Read("templates/Every");
    ASSERT_EQ(At(every, {"Main"})["children"].size(), 8u);
    // Centred on (0, 0), the columns lie at x -5 and 5 and the rows at y -15, -5, 5 and 15. Going
    // up the first column, child 0 is at (-5, -15) and child 1 at (-5, -5); row first would put
    // child 1 at (5, -15).
    EXPECT_EQ(At(every, {"Main"})["children"][1]["position"], Json::parse("[-5.0, -5.0, 0.0]"))
        << "column first, from the area's centre";

    ASSERT_EQ(Tool({"clear", "templates/Every", "FixtureRoot/Main"}), 0) << errors;
    EXPECT_TRUE(At(Read("templates/Every"), {"Main"})["children"].empty());
    EXPECT_NE(output.find("removed 8 objects"), std::string::npos) << output;

    // The older form: the section's own area and grid from its corner, and its older group.
    ASSERT_EQ(Tool({"fill", "templates/Root", "FixtureRoot/Old", "--formation", "formations/Single",
                    "--location", "locations/Every", "--seed", "3", "--older", "--out", "templates/Old"}),
              0)
        << errors;
    const Json old = Read("templates/Old");
    const Json& section = At(old, {"Old"});
    // The section's area of 20 by 20 from corner (-10, -10), with cells of 10 by 10, gives 2 by 2
    // points. The first is the middle of the corner cell: -10 + 5 = -5 on both axes.
    ASSERT_EQ(section["children"].size(), 4u);
    EXPECT_EQ(section["children"][0]["position"], Json::parse("[-5.0, -5.0, 0.0]"));
    const Json* olderGroup = Component(section, "TempActivatedGroup1");
    // The older group component on the section must list every object built, not just have them as
    // children.
    EXPECT_EQ((*olderGroup)["belongedObjects"].size(), 4u);
}

TEST_F(LevelToolTest, RefusedInputsWriteNothing) {
    const std::string before = Text("templates/Root");
    // Three kinds of bad input: text cut off before the JSON ends, valid JSON with a string where
    // the list of units belongs, and a well-formed object of another type.
    Put("formations/Broken", R"({"type": "DefaultFormationSettingsObject", "unitDatas": [)");
    Put("formations/Typo", R"({"type": "DefaultFormationSettingsObject", "unitDatas": "many"})");
    Put("formations/Table", R"({"type": "ReplacementSettingsTable"})");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Every case must exit with 1, a refusal, even the one that leaves out --seed. The message is
    // only a part of the error text, enough to show that the intended check refused it.
    const std::vector<Case> cases = {
        {"a zero grid",
         {"fill", "templates/Root", "FixtureRoot/Main", "--formation", "formations/Single", "--area",
          "0,0,20,20", "--grid", "0,10", "--seed", "1"},
         "0 or less"},
        {"a negative grid",
         {"fill", "templates/Root", "FixtureRoot/Main", "--formation", "formations/Single", "--area",
          "0,0,20,20", "--grid", "10,-1", "--seed", "1"},
         "0 or less"},
        {"no seed",
         {"fill", "templates/Root", "FixtureRoot/Main", "--formation", "formations/Single", "--area",
          "0,0,20,20", "--grid", "10,10"},
         "--seed"},
        {"malformed JSON",
         {"group", "formations/Broken", "templates/Root", "FixtureRoot/Main", "--at", "0,0"},
         "not a JSON object"},
        {"a malformed value",
         {"group", "formations/Typo", "templates/Root", "FixtureRoot/Main", "--at", "0,0"},
         "formations/Typo"},
        {"not a formation",
         {"group", "formations/Table", "templates/Root", "FixtureRoot/Main", "--at", "0,0"},
         "is not a"},
        {"not a section", {"clear", "templates/Root", "FixtureRoot/Plain"}, "no section"},
        {"climbing out", {"fit", "../outside"}, "not an asset path"},
        {"climbing out in the middle", {"fit", "templates/../../outside"}, "not an asset path"},
        {"an absolute path", {"fit", (folder / "outside").string()}, "not an asset path"},
        {"writing outside", {"fit", "templates/Root", "--out", "../Root"}, "not an asset path"},
        {"a dot part", {"fit", "templates/./Root"}, "not an asset path"},
        {"an unknown kind",
         {"place", "templates/Root", "FixtureRoot/Plain", "--table", "settings/Table", "--kind", "Crates",
          "--entry", "0", "--at", "0,0"},
         "--kind"},
        {"an entry without a template",
         {"place", "templates/Root", "FixtureRoot/Plain", "--table", "settings/Table", "--kind", "4",
          "--entry", "1", "--at", "0,0"},
         "no template"},
        {"a recipe step that fails", {"recipe", "recipes/Failing"}, "step 2"},
    };
    // The first step would succeed alone and change templates/Root. The loop's check that Root
    // keeps its bytes therefore shows that a recipe holds back its earlier steps when a later one
    // fails.
    Put("recipes/Failing",
        R"({"type": "LevelRecipe", "steps": [["fit", "templates/Root"], ["fit", "templates/Missing"]]})");
    fs::create_directories(folder / "outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tool(c.args), 1);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_NE(errors.find("nothing was written"), std::string::npos) << errors;
        EXPECT_EQ(Text("templates/Root"), before);
    }
    // These are the files that "../Root" and "../outside" would name if the climb out of the asset
    // folder were followed.
    EXPECT_FALSE(fs::exists(folder / "Root.json"));
    EXPECT_FALSE(fs::exists(folder / "outside.json"));
    // An unknown command is a refusal with 1, while an option without its value or no command at
    // all is a malformed command line with 2.
    EXPECT_EQ(Tool({"unknown"}), 1);
    EXPECT_EQ(Tool({"fill", "templates/Root", "--seed"}), 2) << "an option without its value";
    EXPECT_EQ(Tool({}), 2);
    EXPECT_EQ(Tool({"--help"}), 0);
    EXPECT_NE(output.find("recipe RECIPE"), std::string::npos);
}

TEST_F(LevelToolTest, KindsPlaceAndRefreshUseTheTable) {
    ASSERT_EQ(Tool({"kinds"}), 0) << errors;
    EXPECT_NE(output.find("0 Common Chara\n"), std::string::npos) << output;
    EXPECT_NE(output.find("8 Star\n"), std::string::npos) << output;
    ASSERT_EQ(Tool({"kinds", "settings/Table"}), 0) << errors;
    // With a table, the entries are listed under their kind by the index that --entry takes. The
    // item without a value still keeps its place, as [None].
    EXPECT_NE(output.find("4 Obstacle\n  0 Crate\n  1 [None]\n5 Other"), std::string::npos) << output;

    ASSERT_EQ(Tool({"place", "templates/Root", "FixtureRoot/Main", "--table", "settings/Table", "--kind",
                    "Obstacle", "--entry", "0", "--at", "3,-48", "--rotation", "90"}),
              0)
        << errors;
    // Kept as a copy, because At returns a reference into the temporary from Read, which is gone
    // after this statement.
    const Json placed = At(Read("templates/Root"), {"Main", "Crate"});
    // Here --at is a point in the whole template: (3, -48) less Main's position (0, -50) gives (3,
    // 2).
    EXPECT_EQ(placed["position"], Json::parse("[3.0, 2.0, 0.0]"))
        << "kept where it was placed, under the section";
    EXPECT_EQ(placed["rotation"], 90.0);

    ASSERT_EQ(Tool({"refresh", "templates/Root", "--table", "settings/Table"}), 0) << errors;
    // The two are U0 and U1. The crate just placed in the same file has only a SpriteRenderer, so
    // it adds nothing to the count.
    EXPECT_NE(output.find("asked 2 units"), std::string::npos) << output;
}

TEST_F(LevelToolTest, ARecipeRunsItsStepsAndChecksWhatItWouldWrite) {
    // The second step reads templates/Level, which only the first step makes, so steps must see
    // earlier results before anything reaches the disk. The area of 10 by 20 with cells of 10
    // gives 1 by 2 points, hence the 2 children expected below.
    Put("recipes/Level", R"({"type": "LevelRecipe", "steps": [
        ["fill", "templates/Root", "FixtureRoot/Main", "--formation", "formations/Pair", "--location",
         "locations/Every", "--area", "0,0,10,20", "--grid", "10,10", "--seed", "5", "--out", "templates/Level"],
        ["fit", "templates/Level"]]})");
    EXPECT_EQ(Tool({"recipe", "recipes/Level", "--check"}), 1) << "nothing made yet";
    EXPECT_NE(errors.find("stale"), std::string::npos);
    EXPECT_FALSE(fs::exists(assets / "templates/Level.json")) << "a check writes nothing";
    ASSERT_EQ(Tool({"recipe", "recipes/Level"}), 0) << errors;
    EXPECT_EQ(At(Read("templates/Level"), {"Main"})["children"].size(), 2u);
    EXPECT_EQ(Tool({"recipe", "recipes/Level", "--check"}), 0) << errors;
    // Valid JSON with other content must also count as stale, so the check compares content and
    // not just whether the file exists.
    Put("templates/Level", "{}");
    EXPECT_EQ(Tool({"recipe", "recipes/Level", "--check"}), 1);
}

}  // namespace
}  // namespace morvella::level
