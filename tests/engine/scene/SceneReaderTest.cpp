/*
 * Builds objects and assets from JSON that is cyclic, too deep, of the wrong type or of the wrong
 * asset kind, and checks that the fault is reported at its place while the rest is still built.
 * Most descriptions are put into Assets as templates and instantiated; others come from files in a
 * temporary folder or go straight to SceneReader, ReadFields or Assets::FromJson. The type tests
 * are driven by tables: EveryKind supplies sample values, a KeyRow names the ones a key accepts,
 * and the loops try all the others. Paths in the asset store are reused between tries, and the log
 * is cleared wherever errors are counted per try.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/scene/SceneReader.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using morvella::testing::HarnessOptions;
using morvella::testing::Linker;
using morvella::testing::Spy;
using morvella::testing::TestSettings;
using nlohmann::json;

#if defined(__SANITIZE_ADDRESS__)
// Address sanitizer builds need more stack per call, so they nest less deeply. Both numbers are
// still far beyond the limit of 100 levels.
constexpr int kDeepLevels = 3000;
#else
constexpr int kDeepLevels = 20000;
#endif

// Stores the template under its path without a file. Other templates name it by that path, and the
// name is looked up only on instantiation, so templates that include each other can be put in
// either order.
std::shared_ptr<Template> PutTemplate(const std::string& path, const char* description) {
    auto source = std::make_shared<Template>(json::parse(description));
    Assets::Put(path, source);
    return source;
}

// Joins the captured messages for a failing check's output.
std::string Lines(const morvella::testing::LogCapture& log) {
    std::string text;
    for (const auto& line : log.lines()) text += line.message + "\n";
    return text;
}

// Counts levels including the object itself: a lone object gives 1, a parent with one child 2. It
// calls itself once per level, so it suits trees that the reader has already limited.
int Depth(Transform& t) {
    int deepest = 0;
    for (Transform* child : t.children()) deepest = std::max(deepest, Depth(*child));
    return deepest + 1;
}

TEST(SceneReaderCycleTest, ATemplateCycleIsOneErrorWithItsChainAndTheInstanceIsLeftOut) {
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> templates;
        int built;  // objects of the instance built (0: none)
        const char* error;
    };
    // A self-instance yields no object. Loop is built once and its inner repeat is dropped, which
    // leaves 1. A builds B, and only B's child closes the ring, which leaves 2, with the error
    // placed in templates/B where that child stands. The child has no name of its own, so the path
    // calls it A after its template.
    const Row rows[] = {
        {"a template that is an instance of itself",
         {{"templates/Self", R"({"name": "Self", "template": "templates/Self"})"}},
         0,
         "templates/Self: Self.template: template 'templates/Self' includes itself "
         "(templates/Self -> templates/Self); the instance is left out"},
        {"a child that is an instance of its own template",
         {{"templates/Loop",
           R"({"name": "Loop", "children": [{"name": "Inner", "template": "templates/Loop"}]})"}},
         1,
         "templates/Loop: Loop/Inner.template: template 'templates/Loop' includes itself "
         "(templates/Loop -> templates/Loop)"},
        {"two templates that include each other",
         {{"templates/A", R"({"name": "A", "children": [{"template": "templates/B"}]})"},
          {"templates/B", R"({"name": "B", "components": [{"type": "Spy"}],
                              "children": [{"template": "templates/A"}]})"}},
         2,
         "templates/B: B/A.template: template 'templates/A' includes itself "
         "(templates/A -> templates/B -> templates/A)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Harness harness;
        harness.ExpectErrors("includes itself");
        // All of a row's templates must be in place before the first is instantiated, since A
        // needs B.
        for (auto [path, description] : row.templates) PutTemplate(path, description);
        auto source = Assets::Get<Template>(row.templates.front().first);
        SceneObject* root = Instantiate(source);
        // A null root counts as 0, which stands for an instance that was left out entirely.
        EXPECT_EQ(root ? Depth(root->transform()) : 0, row.built);
        EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(harness.log().Contains(row.error));

        Spy spy;
        // Only the third row holds a Spy, in B, which the search reaches before the cycle closes.
        // In the other rows it must give up and return false instead of going round.
        EXPECT_EQ(source->TryReadComponent(spy), row.built == 2) << "reading stops at the cycle too";
    }
}

TEST(SceneReaderCycleTest, ASceneKeepsItsOtherObjectsAroundACycle) {
    Harness harness;
    harness.ExpectErrors("includes itself");
    // Loading a scene provides the active scene that the objects are built into below.
    harness.Load("Second");
    PutTemplate("templates/Loop", R"({"name": "Loop", "children": [{"template": "templates/Loop"}]})");
    json scene = json::parse(R"([{"name": "Before"}, {"template": "templates/Loop", "name": "Looped"},
                                 {"name": "After"}])");
    ReadContext context("Scene.json");
    SceneReader reader(context);
    // A null parent makes each object a root of that scene. Finish follows once all three have
    // been built.
    for (const json& d : scene) reader.Build(d, nullptr, SceneManager::GetActiveScene());
    reader.Finish();
    std::vector<std::string> names;
    for (SceneObject* o : reader.created()) names.push_back(o->name());
    // Looped stays because only the repeat inside it is dropped, and the object after it is built
    // as usual.
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "Looped", "After"}));
    EXPECT_TRUE(
        harness.log().Contains("templates/Loop: Loop/Loop.template: template 'templates/Loop' includes "
                               "itself (templates/Loop -> templates/Loop)"));
}

// `levels` objects, each the only child of the one before.
std::string DeepText(int levels) {
    std::string text;
    // Opens levels - 1 wrappers, puts Bottom inside and closes as many again, so DeepText(1) is
    // Bottom alone and DeepText(3) is two L objects around it. Plain loops keep the helper itself
    // free of deep recursion.
    for (int i = 0; i < levels - 1; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "Bottom"})";
    for (int i = 0; i < levels - 1; ++i) text += "]}";
    return text;
}

TEST(SceneReaderDepthTest, ObjectsBelowTheDepthLimitAreLeftOutWithOneError) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("morvella-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "templates");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    std::ofstream(folder / "scenes" / "Deep.json") << R"({"objects": [)" << DeepText(kDeepLevels) << "]}";
    std::ofstream(folder / "templates" / "Deep.json") << DeepText(kDeepLevels);
    std::ofstream(folder / "templates" / "Limit.json") << DeepText(SceneReader::kMaxDepth);
    {
        // The harness lives in an inner block, so it is gone before its asset folder is removed.
        Harness harness{{.assetFolder = folder.string()}};
        harness.ExpectErrors("nest deeper");
        Scene scene = harness.Load("Deep");
        ASSERT_TRUE(scene.isLoaded());
        ASSERT_EQ(scene.rootCount(), 1);
        // The root counts as level 1, so level 100 is the last one built, and the object on level
        // 101 goes together with all below it.
        EXPECT_EQ(Depth(scene.GetRootObjects().front()->transform()), SceneReader::kMaxDepth);
        EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 1);
        EXPECT_TRUE(harness.log().Contains("Deep.json: L/L/L"));
        EXPECT_TRUE(
            harness.log().Contains("objects nest deeper than 100 levels; 'L' and all below it are left out"));

        harness.log().Clear();
        // The same limit must hold for a template instance, again with a single error however many
        // levels are cut.
        SceneObject* fromTemplate = Instantiate(Assets::Get<Template>("templates/Deep"));
        ASSERT_NE(fromTemplate, nullptr);
        EXPECT_EQ(Depth(fromTemplate->transform()), SceneReader::kMaxDepth);
        EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 1);
        Spy spy;
        // No object in the file has a Spy, so the search must come back with false from a very
        // deep description as well.
        EXPECT_FALSE(Assets::Get<Template>("templates/Deep")->TryReadComponent(spy));

        harness.log().Clear();
        // Exactly 100 levels pass without even a warning, which pins the limit against being off
        // by one.
        SceneObject* atLimit = Instantiate(Assets::Get<Template>("templates/Limit"));
        EXPECT_EQ(Depth(atLimit->transform()), SceneReader::kMaxDepth);
        EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Warning), 0) << "the limit itself is taken";
    }
    std::filesystem::remove_all(folder);
}

// Every value kind JSON has; each reader below takes some of them for a key and refuses the rest.
const std::vector<std::pair<const char*, json>>& EveryKind() {
    // The names are what KeyRow::takes refers to. Some kinds differ only in value: -5 suits a
    // count but not a layer, and 99999999999 suits a float but exceeds a 32-bit int. json{1} is an
    // array of one number, while a braced pair that starts with a string becomes an object.
    static const std::vector<std::pair<const char*, json>> kinds = {
        {"null", nullptr},      {"bool", true},    {"integer", 5},     {"negative", -5},
        {"fraction", 1.5},      {"string", "abc"}, {"array", json{1}}, {"object", json{{"a", 1}}},
        {"big", 99999999999LL},
    };
    return kinds;
}

struct KeyRow {
    const char* key;
    std::vector<const char*> takes;  // kinds of EveryKind it reads

    // Comparing through string_view matches the text of the names; two const char pointers would
    // be compared by address.
    bool Takes(std::string_view kind) const {
        return std::find(takes.begin(), takes.end(), kind) != takes.end();
    }
};

TEST(SceneReaderTypeTest, AWrongTypeOnAnObjectOrComponentIsOneErrorAndTheDefaultStands) {
    // The object description's own keys.
    const KeyRow objectKeys[] = {
        {"name", {"string"}},
        {"tag", {"string"}},
        {"layer", {"integer"}},
        {"active", {"bool", "integer", "negative", "fraction", "big"}},
        {"position", {"array", "object"}},
        {"rotation", {"integer", "negative", "fraction", "big"}},
        {"scale", {"array", "object"}},
        {"$id", {"integer", "negative", "fraction", "big"}},
        {"components", {"array"}},
        {"children", {}},  // [1] holds no object description: an error too
        {"template", {}},
    };
    Harness harness;
    harness.ExpectErrors("templates/Walk");
    // Gives the default name and tag to compare with, so the test need not spell them out.
    const SceneObject* fresh = SceneObject::Create("Object");
    for (const KeyRow& row : objectKeys) {
        for (const auto& [kind, value] : EveryKind()) {
            // Accepted kinds are skipped, not read, so this test covers refusals only.
            if (row.Takes(kind)) continue;
            SCOPED_TRACE(std::string(row.key) + " = " + value.dump());
            harness.log().Clear();
            json d = {{"components", json::array()}};
            // When the row's key is "components", this replaces the empty list set on the line
            // before.
            d[row.key] = value;
            // Each try replaces the template under the same path, and the Get below must return
            // the new one.
            Assets::Put("templates/Walk", std::make_shared<Template>(d));
            SceneObject* object = nullptr;
            EXPECT_NO_THROW(object = Instantiate(Assets::Get<Template>("templates/Walk")));
            EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 1);
            const std::string where = std::string(".") + row.key;
            EXPECT_TRUE(harness.log().Contains(where)) << Lines(harness.log());
            EXPECT_TRUE(harness.log().Contains("templates/Walk: "));
            // The one key whose error costs the whole object. A bad "children" still leaves the
            // parent, so it goes on to the checks below.
            if (std::string_view(row.key) == "template") {
                EXPECT_EQ(object, nullptr) << "an instance of no template is left out";
                continue;
            }
            ASSERT_NE(object, nullptr);
            // All properties are compared whichever key was wrong, so a bad value that spilled
            // into another property would show.
            EXPECT_EQ(object->name(), fresh->name());
            EXPECT_EQ(object->tag(), fresh->tag());
            EXPECT_EQ(object->layer(), 0);
            EXPECT_TRUE(object->activeSelf());
            EXPECT_EQ(object->transform().localPosition(), Vector3{});
            EXPECT_EQ(object->transform().localRotation(), 0);
            EXPECT_EQ(object->transform().localScale(), (Vector3{1, 1, 1}));
            DestroyImmediate(object);
        }
    }

    // A component's keys that the reader takes itself, then each field of a component.
    const KeyRow componentKeys[] = {
        {"type", {}},
        {"enabled", {"bool", "integer", "negative", "fraction", "big"}},
        {"$id", {"integer", "negative", "fraction", "big"}},
    };
    // A kind can be refused for its value as well as its type. count cuts 1.5 but refuses
    // 99999999999 as too large, and mood refuses 5 and -5 because no enumerator has them. names
    // refuses [1] because of the item inside.
    const KeyRow fields[] = {
        {"count", {"integer", "negative", "fraction"}},
        {"speed", {"integer", "negative", "fraction", "big"}},
        {"flag", {"bool", "integer", "negative", "fraction", "big"}},
        {"text", {"string"}},
        {"mood", {"fraction"}},  // 1.5 is cut to 1, Angry
        {"offset", {"array", "object"}},
        {"tint", {"array", "object"}},
        {"stats", {"object"}},
        {"names", {}},
        {"target", {"null"}},
        {"settings", {"null", "object"}},  // an object is an inline asset
        {"onPress", {"array"}},
    };
    auto walk = [&](const KeyRow& row) {
        for (const auto& [kind, value] : EveryKind()) {
            if (row.Takes(kind)) continue;
            SCOPED_TRACE(std::string(row.key) + " = " + value.dump());
            harness.log().Clear();
            json component = {{"type", "Linker"}};
            // For the "type" row this overwrites "Linker", and the component is then of no known
            // type.
            component[row.key] = value;
            Assets::Put("templates/Walk",
                        std::make_shared<Template>(json{{"name", "Holder"}, {"components", {component}}}));
            SceneObject* object = nullptr;
            EXPECT_NO_THROW(object = Instantiate(Assets::Get<Template>("templates/Walk")));
            // A bad component never costs its object, not even when the type itself is wrong.
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 1);
            // The component's keys but "type" are known under its type, as its fields are.
            const std::string where = std::string_view(row.key) == "type"
                                          ? std::string("templates/Walk: Holder.components.0")
                                          : std::string("templates/Walk: Holder.Linker.") + row.key;
            EXPECT_TRUE(harness.log().Contains(where)) << Lines(harness.log());
            Linker* linker = object->GetComponent<Linker>();
            if (std::string_view(row.key) == "type") {
                EXPECT_EQ(linker, nullptr);
            } else {
                ASSERT_NE(linker, nullptr);
                // A list's wrong item is one error and that item's default stands.
                Linker fresh;
                auto read = WriteFields(*linker), expected = WriteFields(fresh);
                // A refused array may still have changed its own list, so that key leaves both
                // sides and the remaining fields are compared. Erasing a key that was not written
                // does nothing.
                if (value.is_array()) read.erase(row.key), expected.erase(row.key);
                EXPECT_EQ(read, expected) << "every field keeps its default";
                // Checked by itself because the reader takes "enabled" directly and it is not one
                // of the component's fields.
                EXPECT_TRUE(linker->enabled());
            }
            DestroyImmediate(object);
        }
    };
    for (const KeyRow& row : componentKeys) walk(row);
    for (const KeyRow& row : fields) walk(row);
}

TEST(SceneReaderTypeTest, AWrongTypeInASettingsAssetIsOneErrorAndTheDefaultStands) {
    const KeyRow keys[] = {
        {"type", {"string"}},
        {"name", {"string"}},
        {"speed", {"integer", "negative", "fraction", "big"}},
        {"title", {"string"}},
    };
    morvella::testing::LogCapture log;
    for (const KeyRow& row : keys) {
        for (const auto& [kind, value] : EveryKind()) {
            if (row.Takes(kind)) continue;
            SCOPED_TRACE(std::string(row.key) + " = " + value.dump());
            log.Clear();
            json file = json::object();
            file[row.key] = value;
            ReadContext context("Walk.json");
            std::shared_ptr<Asset> asset;
            // The predicate accepts any asset, and the factory supplies the TestSettings that the
            // file is read into. A refused "type" also ends there, with the defaults in place.
            EXPECT_NO_THROW(asset = Assets::FromJson(
                                file, context, [](const Asset&) { return true; },
                                [] { return std::make_shared<TestSettings>(); }));
            EXPECT_EQ(context.errorCount(), 1);
            // A settings file has no object or component around its keys, so the path is the bare
            // key.
            EXPECT_TRUE(log.Contains(std::string("Walk.json: ") + row.key + ": "));
            auto settings = std::dynamic_pointer_cast<TestSettings>(asset);
            ASSERT_NE(settings, nullptr);
            EXPECT_EQ(settings->speed, 2.5f);
            EXPECT_EQ(settings->title, "default");
        }
    }

    for (const auto& [kind, value] : EveryKind()) {
        if (value.is_object()) continue;
        SCOPED_TRACE(value.dump());
        // A new context for each value starts the error count at zero.
        ReadContext context("Walk.json");
        EXPECT_EQ(Assets::FromJson(
                      value, context, [](const Asset&) { return true; },
                      [] { return std::make_shared<TestSettings>(); }),
                  nullptr);
        EXPECT_EQ(context.errorCount(), 1) << "a file that is no object is refused";
    }
}

TEST(SceneReaderTypeTest, ALayerOutsideTheThirtyTwoIsAnErrorNotFolded) {
    Harness harness;
    harness.ExpectErrors("is outside 0-31");
    // The layer is kept as json so that a row can hold a number too big for int. Folding would
    // show: 33 cut to five bits gives 1, -1 gives 31, and 4294967297 cut to 32 bits gives 1, where
    // each must read as 0. For 32 the folded value is 0 as well, so only the logged error tells.
    const struct {
        json layer;
        int read;
    } rows[] = {{0, 0}, {31, 31}, {32, 0}, {-1, 0}, {33, 0}, {4294967297LL, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layer.dump());
        harness.log().Clear();
        Assets::Put("templates/Layer", std::make_shared<Template>(json{{"name", "L"}, {"layer", row.layer}}));
        SceneObject* object = Instantiate(Assets::Get<Template>("templates/Layer"));
        EXPECT_EQ(object->layer(), row.read);
        // Derived from the row: the layer was refused exactly when the value read differs from the
        // one given.
        const bool refused = row.read != row.layer;
        EXPECT_EQ(harness.log().Count("L.layer: layer " + row.layer.dump() + " is outside 0-31"),
                  refused ? 1 : 0);
    }
}

TEST(SceneReaderAssetKindTest, AnAssetOfAnotherKindSaysWhichWasAskedAndWhichFound) {
    Harness harness;
    harness.ExpectErrors("asked for");
    PutTemplate("templates/NotSettings", R"({"name": "T"})");
    // Asking for the wrong kind directly returns null and logs nothing. The field read below,
    // which needs the asset, turns the same mismatch into an error.
    EXPECT_EQ(Assets::Get<TestSettings>("templates/NotSettings"), nullptr);
    EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Warning), 0) << "readers may probe an asset's kind";

    Linker linker;
    ReadContext context("Holder.json");
    EXPECT_FALSE(ReadFields(json::parse(R"({"settings": "templates/NotSettings"})"), linker, context));
    EXPECT_TRUE(
        harness.log().Contains("Holder.json: settings: asset 'templates/NotSettings' could not be loaded: "
                               "it is a Template asset, not the TestSettings asked for"));

    ReadContext inlined("Inline.json");
    // An asset written inline is checked against the field's type too. It has no path, so the
    // message leaves that part out.
    EXPECT_FALSE(ReadFields(json::parse(R"({"settings": {"type": "Template"}})"), linker, inlined));
    EXPECT_TRUE(harness.log().Contains(
        "Inline.json: settings: it is a Template asset, not the TestSettings asked for"));

    harness.ExpectErrors("could not be loaded");
    PutTemplate("templates/Instance", R"({"name": "I", "children": [{"template": "settings/Test"}]})");
    (void)Assets::Get<TestSettings>("settings/Test");
    // The parent is built although its child is left out. That child is called Test after the last
    // part of the template path, as it has no name of its own.
    EXPECT_NE(Instantiate(Assets::Get<Template>("templates/Instance")), nullptr);
    EXPECT_TRUE(
        harness.log().Contains("templates/Instance: I/Test.template: template 'settings/Test' could not be "
                               "loaded: it is a TestSettings asset, not the Template asked for"));
}

}  // namespace
}  // namespace engine
