/*
 * Checks how reflected fields are read from JSON, written back and copied between objects. The
 * ReflectTest cases load scenes and assets through a Harness, then look at the built objects,
 * their references and the log. The other tests hand inline JSON to ReadFields with a ReadContext
 * and compare the filled struct, the result and the counted or logged problems. The small structs
 * in between each list their fields in Reflect, which serves reading and writing alike. A value of
 * the wrong shape makes the read fail, while an unknown key or a number out of its range only
 * warns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using morvella::testing::Journal;
using morvella::testing::Linker;
using morvella::testing::Mood;
using morvella::testing::Spy;
using morvella::testing::Stats;
using morvella::testing::TestSettings;

// gtest makes a new fixture for each test, so each one gets its own harness and log.
class ReflectTest : public ::testing::Test {
protected:
    // The journal is shared state that outlives a test. SetUp runs after the harness member is
    // constructed, so entries made while constructing it are dropped too.
    void SetUp() override { Journal().clear(); }
    Harness harness;
};

TEST_F(ReflectTest, SceneFieldsAndReferencesAreRead) {
    harness.Load("Linked");
    Linker* linker = FindObject("Holder")->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->count, 3);
    EXPECT_EQ(linker->speed, 1.5f) << "missing keys keep defaults";
    EXPECT_EQ(linker->mood, Mood::Sleepy);
    EXPECT_EQ(linker->names, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(linker->stats.strength, 9);
    EXPECT_EQ(linker->stats.weights, (std::vector<float>{0.5f, 1.5f}));
    // References are compared by address: each must lead to the very object, component or
    // transform in the scene, not to an equal copy. The three fields cover one of each kind.
    EXPECT_EQ(linker->target.get(), FindObject("Other"));
    EXPECT_EQ(linker->spy.get(), FindObject("Other/Inner")->GetComponent<Spy>());
    EXPECT_EQ(linker->anchor.get(), &FindObject("Holder/Pivot")->transform());
    ASSERT_NE(linker->settings, nullptr);
    // TestSettings starts with a speed of 2.5, so 9.5 shows that the file behind the reference was
    // read.
    EXPECT_EQ(linker->settings->speed, 9.5f);
    EXPECT_EQ(linker->settings, Assets::Get<TestSettings>("settings/Test")) << "assets are cached";
    EXPECT_EQ(FindObject("Holder")->tag(), "Player");

    // One Invoke runs two listeners in order. Counting from the journal's end keeps the check
    // independent of what was journalled while the scene loaded.
    linker->onPress.Invoke();
    EXPECT_EQ(Journal().back(), "inner.OnValue 4");
    EXPECT_EQ(Journal()[Journal().size() - 2], "inner.OnPress");
}

TEST_F(ReflectTest, TemplateInstancesKeepTheirOwnReferencesAndOverrides) {
    harness.Load("Linked");
    // The scene overrides count with 42 where the template says 1, and the target must be this
    // instance's own child.
    Linker* inScene = FindObject("PairInScene")->GetComponent<Linker>();
    EXPECT_EQ(inScene->count, 42);
    EXPECT_EQ(inScene->target.get(), FindObject("PairInScene/Child"));
    EXPECT_FLOAT_EQ(FindObject("PairInScene")->transform().position().x, 5);

    auto pair = Assets::Get<Template>("templates/Pair");
    // Two instances come from one template, so a reference resolved once and shared between them
    // would fail the parent checks for one of the two.
    SceneObject* a = Instantiate(pair, Vector3{1, 1, 0}, 0);
    SceneObject* b = Instantiate(pair);
    Linker* la = a->GetComponent<Linker>();
    Linker* lb = b->GetComponent<Linker>();
    EXPECT_EQ(la->spy->sceneObject()->transform().parent(), &a->transform());
    EXPECT_EQ(lb->spy->sceneObject()->transform().parent(), &b->transform());
    // The scene was loaded first with its override of 42. Reading 1 here shows that the override
    // stayed with that instance and did not reach the template.
    EXPECT_EQ(la->count, 1);
    EXPECT_FLOAT_EQ(a->transform().position().y, 1);
}

TEST_F(ReflectTest, ClonesRepointInsideReferencesAndKeepOutsideOnes) {
    harness.Load("Linked");
    SceneObject* original = FindObject("Holder");
    Linker* source = original->GetComponent<Linker>();
    // The scene file says 3. Changing it at run time shows that a clone copies the live object and
    // not its description.
    source->count = 11;
    source->target = FindObject("Holder/Pivot");  // inside the clone
    SceneObject* clone = Instantiate(original);
    Linker* copy = clone->GetComponent<Linker>();
    EXPECT_EQ(clone->name(), "Holder(Clone)");
    EXPECT_EQ(copy->count, 11);
    EXPECT_EQ(copy->target.get(), clone->transform().Find("Pivot")->sceneObject());
    // The anchor already pointed at Holder/Pivot in the scene, so it must move to the clone's
    // Pivot just as the target set above does.
    EXPECT_EQ(copy->anchor.get(), clone->transform().Find("Pivot"));
    EXPECT_EQ(copy->spy.get(), source->spy.get()) << "references outside the clone stay";
    // Settings are an asset, so the clone shares the pointer with its source and gets no copy.
    EXPECT_EQ(copy->settings, source->settings);
    EXPECT_FLOAT_EQ(clone->transform().position().x, 1);
}

TEST_F(ReflectTest, WrittenFieldsReadBackTheSame) {
    SceneObject* object = SceneObject::Create("o");
    Linker* original = object->AddComponent<Linker>();
    original->count = -4;
    original->flag = true;
    original->mood = Mood::Angry;
    original->offset = {4, 5, 6};
    original->tint = {0.5f, 0.25f, 1, 0.5f};
    original->names = {"a", "b"};
    original->stats.weights = {3};
    nlohmann::ordered_json written = WriteFields(*original);
    EXPECT_EQ(written["mood"], 1) << "enums are written as numbers";

    // A Linker made on its own, with no scene object around it, is enough for reading fields.
    Linker copy;
    ReadContext context("round trip");
    EXPECT_TRUE(ReadFields(written, copy, context));
    // Comparing the written forms covers all fields that Linker describes without naming them. A
    // field left out of its Reflect would be in neither form and go unnoticed.
    EXPECT_EQ(WriteFields(copy), written);
}

TEST_F(ReflectTest, MalformedValuesAreLoggedWithFileAndKeyAndKeepDefaults) {
    harness.ExpectErrors("Broken.json: ");
    harness.ExpectErrors("Malformed.json: speed");
    harness.Load("Broken");
    Linker* linker = FindObject("Holder")->GetComponent<Linker>();
    // The bad count keeps its default of 7, while speed, which defaults to 1.5, is still read as
    // 4. One malformed key does not stop its neighbours.
    EXPECT_EQ(linker->count, 7);
    EXPECT_EQ(linker->speed, 4.0f);
    EXPECT_TRUE(harness.log().Contains("Broken.json: Holder.Linker.count"));
    EXPECT_TRUE(harness.log().Contains("unknown component type 'NoSuchType'"));
    EXPECT_TRUE(harness.log().Contains("Broken.json: Holder.Linker.extra: unknown key"));

    auto settings = Assets::Get<TestSettings>("settings/Malformed");
    ASSERT_NE(settings, nullptr);
    // In the same way the bad speed leaves 2.5, and the title after it still comes from the file,
    // since its default is "default".
    EXPECT_EQ(settings->speed, 2.5f);
    EXPECT_EQ(settings->title, "kept");
    EXPECT_TRUE(harness.log().Contains("Malformed.json: speed"));
    EXPECT_EQ(Assets::Get<TestSettings>("settings/Missing"), nullptr);
    EXPECT_TRUE(harness.log().Contains("settings file is missing"));
    // A NUL byte would cut the path short (here to the asset folder itself): missing, no throw.
    harness.log().Clear();
    // The length of 14 must be given: a string made from the bare literal would end at the NUL,
    // giving an empty path here and "settings" in the next case.
    EXPECT_EQ(Assets::Get<TestSettings>(std::string("\0settings/Test", 14)), nullptr);
    EXPECT_EQ(Assets::Get<TestSettings>(std::string("settings\0/Test", 14)), nullptr);
    // The log was cleared just before, so 2 means that each of the two lookups reported its own
    // miss.
    EXPECT_EQ(harness.log().Count("settings file is missing"), 2);
}

TEST_F(ReflectTest, EachUnknownKeyIsOneWarningNamingFileAndKeyPath) {
    harness.Load("Linked");
    (void)Assets::Get<TestSettings>("settings/Test");
    // The log is not cleared after this, so the total at the end of the test relies on this count
    // being zero.
    EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Warning), 0) << "every key the readers take is known";

    harness.Load("UnknownKeys");
    auto typos = Assets::Get<TestSettings>("settings/Typos");
    ASSERT_NE(typos, nullptr);
    EXPECT_EQ(typos->speed, 3.0f) << "the known keys are read";
    // A path reads as file, object path with slashes, component type, then field keys and list
    // indexes with dots: onPress.0.argumnet is a key in the first listener. A typo in the
    // template's own text is reported under the template, one in an instance's overrides under the
    // scene.
    const char* expected[] = {
        "UnknownKeys.json: Holder.postion: unknown key",
        "UnknownKeys.json: Holder.Linker.cuont: unknown key",
        "UnknownKeys.json: Holder.Linker.stats.wieghts: unknown key",
        "UnknownKeys.json: Holder.Linker.onPress.0.argumnet: unknown key",
        "UnknownKeys.json: Holder/Pivot.Spy.lable: unknown key",
        "templates/Typo: Typo.Linker.textt: unknown key",
        "UnknownKeys.json: FromTemplate.Linker.speeed: unknown key",
        "UnknownKeys.json: FromTemplate.components: unknown key",
        "UnknownKeys.json: lights: unknown key",
        "Typos.json: titel: unknown key",
    };
    for (const char* line : expected) EXPECT_EQ(harness.log().Count(line), 1) << line;
    // With each line found once, an equal total proves that there are no further warnings.
    EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Warning), static_cast<int>(std::size(expected)));
    EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 0) << "an unknown key is not malformed";
}

TEST(ReflectUnknownKeysTest, RecordsTheGameWroteItselfMayKeepOlderKeys) {
    morvella::testing::LogCapture log;
    const auto json = nlohmann::json::parse(R"({"zulu": 4, "retired": true, "list": [{"gone": 1}]})");
    struct Holder {
        int zulu = 1;
        std::vector<Stats> list;
        void Reflect(Reflector& r) { r("zulu", zulu)("list", list); }
    };
    Holder warned;
    ReadContext context("Warned.json");
    EXPECT_TRUE(ReadFields(json, warned, context));
    EXPECT_TRUE(log.Contains("Warned.json: retired: unknown key"));
    EXPECT_TRUE(log.Contains("Warned.json: list.0.gone: unknown key"));
    // One for "retired" at the top and one for "gone" inside the first list item, so nested
    // records are checked as well.
    EXPECT_EQ(context.warningCount(), 2);

    log.Clear();
    Holder quiet;
    ReadContext record("save record", ReadContext::Errors::Counted, ReadContext::UnknownKeys::Allowed);
    EXPECT_TRUE(ReadFields(json, quiet, record));
    EXPECT_EQ(quiet.zulu, 4);
    // Allowed keys leave no trace at Debug level or above, and the known key beside them is still
    // read.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Debug), 0);
}

// Ranges include both ends, and each default lies inside its own range. Nested shows that a range
// also holds below the top level, where the warning's path becomes nested.count.
struct Bounded {
    struct Nested {
        int count = 2;
        void Reflect(Reflector& r) { r("count", count, {0, 10}); }
    };
    int iterations = 8;
    float scale = 1;
    Nested nested;
    void Reflect(Reflector& r) {
        r("iterations", iterations, {1, 64})("scale", scale, {0, 4})("nested", nested);
    }
};

TEST(ReflectRangeTest, AValueOutsideItsRangeIsOneWarningAndTheDefaultStands) {
    struct Row {
        const char* json;
        const char* warning;  // "" for none
        int iterations;
        float scale;
        int count;
    };
    // A row that leaves a key out expects that key's default: 8, 1 or 2. Both ends of each range
    // pass without a warning. 12.5 is inside [1, 64] and is cut to 12 silently. In the third row
    // iterations is refused and stays 8, yet scale is still read as 2.
    const Row rows[] = {
        {R"({"iterations": 1, "scale": 0, "nested": {"count": 0}})", "", 1, 0, 0},
        {R"({"iterations": 64, "scale": 4, "nested": {"count": 10}})", "", 64, 4, 10},
        {R"({"iterations": 0, "scale": 2})",
         "Bounded.json: iterations: 0 is out of range [1, 64]; the default stands", 8, 2, 2},
        {R"({"iterations": 65})", "Bounded.json: iterations: 65 is out of range [1, 64]", 8, 1, 2},
        {R"({"iterations": 12.5})", "", 12, 1, 2},
        {R"({"scale": -0.5})", "Bounded.json: scale: -0.5 is out of range [0, 4]", 8, 1, 2},
        {R"({"scale": 4.25})", "Bounded.json: scale: 4.25 is out of range [0, 4]", 8, 1, 2},
        {R"({"nested": {"count": 11}})", "Bounded.json: nested.count: 11 is out of range [0, 10]", 8, 1, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // Made anew for each row, so the counts below belong to this row alone.
        morvella::testing::LogCapture log;
        Bounded bounded;
        ReadContext context("Bounded.json");
        EXPECT_TRUE(ReadFields(nlohmann::json::parse(row.json), bounded, context)) << "not malformed";
        EXPECT_EQ(bounded.iterations, row.iterations);
        EXPECT_EQ(bounded.scale, row.scale);
        EXPECT_EQ(bounded.nested.count, row.count);
        // Looks at the first character, which is the terminating zero when the row's warning is
        // "".
        const bool warns = *row.warning != 0;
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), warns ? 1 : 0);
        if (warns) {
            EXPECT_TRUE(log.Contains(row.warning));
        }
    }

    morvella::testing::LogCapture log;
    Bounded bounded;
    ReadContext context("Bounded.json");
    EXPECT_FALSE(ReadFields(nlohmann::json::parse(R"({"iterations": "many"})"), bounded, context))
        << "a value of the wrong shape stays an error";
    EXPECT_EQ(bounded.iterations, 8);
    EXPECT_EQ(WriteFields(bounded).dump(), R"({"iterations":8,"scale":1.0,"nested":{"count":2}})")
        << "ranged fields are written like any other";
}

// The names run against the alphabet, so output sorted by key, as plain nlohmann::json keeps it,
// would differ from the expected text.
struct Inner {
    int zulu = 1;
    int alpha = 2;
    void Reflect(Reflector& r) { r("zulu", zulu)("alpha", alpha); }
};
// Each container starts with one Inner, so that writing the defaults already shows the key order
// inside a vector, a deque and an optional.
struct Outer {
    bool zebra = true;
    std::vector<Inner> middle{Inner{}};
    std::deque<Inner> queue{Inner{}};
    std::optional<Inner> maybe = Inner{};
    Inner last;
    int apple = 3;
    void Reflect(Reflector& r) {
        r("zebra", zebra)("middle", middle)("queue", queue)("maybe", maybe)("last", last)("apple", apple);
    }
};

TEST(ReflectOrderTest, KeysAreWrittenInDeclarationOrderAtEveryLevel) {
    Outer outer;
    EXPECT_EQ(WriteFields(outer).dump(),
              R"({"zebra":true,"middle":[{"zulu":1,"alpha":2}],"queue":[{"zulu":1,"alpha":2}],)"
              R"("maybe":{"zulu":1,"alpha":2},"last":{"zulu":1,"alpha":2},"apple":3})");

    Outer read;
    ReadContext context("order");
    // The default queue holds one item and the JSON two, so the size check shows that the array's
    // length decides.
    ASSERT_TRUE(ReadFields(nlohmann::json::parse(R"({"queue": [{"alpha": 7}, {}]})"), read, context));
    ASSERT_EQ(read.queue.size(), 2u) << "a deque reads as an array";
    EXPECT_EQ(read.queue[0].alpha, 7);
    EXPECT_EQ(read.queue[0].zulu, 1) << "a missing nested key keeps its default";
}

// The default of 7 appears in none of the rows' JSON, so a field that still holds 7 was not
// written.
struct Numbers {
    std::int32_t small = 7;
    std::uint16_t unsignedSmall = 7;
    std::int64_t big = 7;
    Mood mood = Mood::Angry;
    void Reflect(Reflector& r) {
        r("small", small)("unsignedSmall", unsignedSmall)("big", big)("mood", mood);
    }
};

TEST(ReflectNumbersTest, IntegersOutsideTheirTypeAreMalformedAndKeepTheirDefaults) {
    struct Row {
        const char* json;
        bool good;
        std::int32_t small;
        std::uint16_t unsignedSmall;
        std::int64_t big;
    };
    // The first row takes the outer limits and the second cuts fractions, 2.7 to 2. The rest must
    // be refused before any conversion: 2147483648 is one above the 32-bit maximum,
    // 18446744073709551615 would wrap to -1 in 64 signed bits, and 4294967296 cut to 32 bits would
    // be 0, a valid Mood. Mood has no column, so only the failed read shows that case.
    const Row rows[] = {
        {R"({"small": 2147483647, "unsignedSmall": 65535, "big": -9223372036854775808})", true, 2147483647,
         65535, INT64_MIN},
        {R"({"small": 3.0, "unsignedSmall": 2.7, "big": -1e18})", true, 3, 2, -1000000000000000000},
        {R"({"small": 2147483648})", false, 7, 7, 7},
        {R"({"small": 1e300})", false, 7, 7, 7},
        {R"({"unsignedSmall": -1})", false, 7, 7, 7},
        {R"({"unsignedSmall": 65536})", false, 7, 7, 7},
        {R"({"big": 18446744073709551615})", false, 7, 7, 7},
        {R"({"big": 1e19})", false, 7, 7, 7},
        {R"({"mood": 4294967296})", false, 7, 7, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        Numbers numbers;
        ReadContext context("numbers", ReadContext::Errors::Counted);
        EXPECT_EQ(ReadFields(nlohmann::json::parse(row.json), numbers, context), row.good);
        EXPECT_EQ(numbers.small, row.small);
        EXPECT_EQ(numbers.unsignedSmall, row.unsignedSmall);
        EXPECT_EQ(numbers.big, row.big);
    }
}

// Enumerations of several underlying types, read by number.
enum class Small : std::uint8_t { Zero = 0, One = 1, Five = 5, Top = 255 };
// The wide gap between the two values lets 199 test a number that fits the type and lies between
// enumerators, yet names none.
enum class Wide : std::int64_t { Low = 0, High = 200 };

struct Enums {
    Mood mood = Mood::Angry;
    Small small = Small::One;
    Wide wide = Wide::Low;
    std::vector<Mood> moods;
    void Reflect(Reflector& r) { r("mood", mood)("small", small)("wide", wide)("moods", moods); }
};

TEST(ReflectNumbersTest, EnumValuesOutsideTheirEnumerationAreMalformedAndKeepTheirDefaults) {
    struct Row {
        const char* json;
        int errors;
        Mood mood;
        Small small;
        Wide wide;
    };
    // Fitting the underlying type is not enough: 2 fits Small but is no enumerator. 256 cut to 8
    // bits would be Zero, so the kept One shows that nothing was cut. For wide, the cut value
    // would equal the default Low, and only the error count tells them apart. The bad 7 in moods
    // is one error for the whole list.
    const Row rows[] = {
        {R"({"mood": 2, "small": 255, "wide": 200})", 0, Mood::Sleepy, Small::Top, Wide::High},
        {R"({"mood": 0, "small": 5, "wide": 0.0})", 0, Mood::Calm, Small::Five, Wide::Low},
        {R"({"mood": 3})", 1, Mood::Angry, Small::One, Wide::Low},
        {R"({"mood": -1})", 1, Mood::Angry, Small::One, Wide::Low},
        {R"({"mood": 99, "small": 2, "wide": 199})", 3, Mood::Angry, Small::One, Wide::Low},
        {R"({"small": 256})", 1, Mood::Angry, Small::One, Wide::Low},
        {R"({"wide": 4294967296})", 1, Mood::Angry, Small::One, Wide::Low},
        {R"({"moods": [1, 7, 2]})", 1, Mood::Angry, Small::One, Wide::Low},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        Enums read;
        ReadContext context("enums", ReadContext::Errors::Counted);
        ReadFields(nlohmann::json::parse(row.json), read, context);
        // Errors are counted one by one, since a single read can refuse several fields, as the row
        // with three bad values does.
        EXPECT_EQ(context.errorCount(), row.errors);
        EXPECT_EQ(read.mood, row.mood);
        EXPECT_EQ(read.small, row.small);
        EXPECT_EQ(read.wide, row.wide);
    }
}

struct OptionalHolder {
    std::optional<std::vector<int>> numbers;
    void Reflect(Reflector& r) { r("numbers", numbers); }
};

TEST(ReflectOptionalTest, MissingOrNullReadsApartFromEmpty) {
    struct Row {
        const char* json;
        std::optional<std::vector<int>> expected;
    };
    const Row rows[] = {
        {R"({})", std::nullopt},
        {R"({"numbers": null})", std::nullopt},
        {R"({"numbers": []})", std::vector<int>{}},
        {R"({"numbers": [1, 2]})", std::vector<int>{1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        OptionalHolder holder;
        ReadContext context("test");
        EXPECT_TRUE(ReadFields(nlohmann::json::parse(row.json), holder, context));
        EXPECT_EQ(holder.numbers, row.expected);
        // The second trip guards the writer: it must keep "no list" and "empty list" apart, or the
        // reader could not restore them.
        OptionalHolder again;
        ReadContext second("again");
        ReadFields(WriteFields(holder), again, second);
        EXPECT_EQ(again.numbers, row.expected) << "written and read back";
    }
}

}  // namespace
}  // namespace engine
