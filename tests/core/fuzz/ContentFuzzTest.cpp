#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneReader.h"
#include "support/Fuzz.h"
#include "support/Harness.h"

// The scene and template reader and the settings reader over mutated copies of the game's own
// scenes, templates and settings: no crash, hang or sanitizer report, and every error names
// the file it is about. A failure names its round; the seed makes the same inputs again.

namespace morvella::testing {
namespace {

constexpr std::uint64_t kSeed = 0x6d6f7276u;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Input {
    std::filesystem::path file;
    std::string text;
};

std::vector<Input> Corpus(std::initializer_list<const char*> folders) {
    std::vector<Input> inputs;
    for (const char* folder : folders)
        for (const auto& file : JsonFilesUnder(std::filesystem::path(MORVELLA_GAME_ASSETS) / folder))
            inputs.push_back({file, ReadText(file)});
    return inputs;
}

// The round's input: half of them byte edits of the file (which the parser mostly refuses),
// half value edits of its parsed document.
bool Mutated(Mutator& mutator, const Input& input, nlohmann::json& document) {
    if (mutator.Below(2) == 0) {
        document = nlohmann::json::parse(mutator.Text(input.text), nullptr, false);
        return !document.is_discarded();
    }
    document = mutator.Json(nlohmann::json::parse(input.text));
    return true;
}

// Every error line since `from` names a file of the game's assets.
void ExpectErrorsNameTheirFile(const LogCapture& log, size_t from, int round) {
    for (size_t i = from; i < log.lines().size(); ++i) {
        const auto& line = log.lines()[i];
        if (line.level < engine::LogLevel::Error) continue;
        EXPECT_NE(line.message.find(MORVELLA_GAME_ASSETS), std::string::npos)
            << "round " << round << ": " << line.module << ": " << line.message;
    }
}

TEST(ContentFuzzTest, MutatedScenesAndTemplatesNeverCrashTheReader) {
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.ExpectErrors("");
    const std::vector<Input> corpus = Corpus({"scenes", "templates"});
    ASSERT_GT(corpus.size(), 20u);
    Mutator mutator(kSeed);
    engine::ObjectStore& store = engine::Engine::Current().objects();
    const int rounds = FuzzRounds(8000);
    int read = 0, refused = 0, objects = 0;
    for (int round = 0; round < rounds; ++round) {
        const Input& input = corpus[mutator.Below(corpus.size())];
        nlohmann::json document;
        if (!Mutated(mutator, input, document)) continue;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + input.file.string());
        const size_t from = harness.log().lines().size();
        engine::ReadContext context(input.file.string());
        const bool scene = input.file.parent_path().filename() == "scenes";
        // A template starts its own chain, as an instance of it made at run time would.
        engine::SceneReader::Nesting nesting;
        if (!scene)
            nesting.templates.push_back(
                std::filesystem::relative(input.file, MORVELLA_GAME_ASSETS).replace_extension().string());
        engine::SceneReader reader(context, std::move(nesting));
        store.HoldWakes();
        EXPECT_NO_THROW({
            const engine::Scene active = engine::SceneManager::GetActiveScene();
            if (!scene) {
                reader.Build(document, nullptr, active);
            } else if (auto objects = document.find("objects");
                       objects != document.end() && objects->is_array()) {
                for (const auto& d : *objects) reader.Build(d, nullptr, active);
            }
            reader.Finish();
        });
        ++read;
        refused += context.errorCount() > 0;
        objects += static_cast<int>(reader.created().size());
        // Roots first: destroying one frees its children.
        std::vector<engine::SceneObject*> roots;
        for (engine::SceneObject* object : reader.created())
            if (!object->transform().parent()) roots.push_back(object);
        for (engine::SceneObject* root : roots) engine::DestroyImmediate(root);
        store.ReleaseWakes();
        ExpectErrorsNameTheirFile(harness.log(), from, round);
        harness.log().Clear();
    }
    // The mutations reach the reader, and most of what it reads is not refused outright.
    EXPECT_GT(read, rounds / 3);
    EXPECT_GT(refused, read / 10);
    EXPECT_GT(objects, read * 5);
}

TEST(ContentFuzzTest, MutatedSettingsNeverCrashTheSettingsReader) {
    Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.ExpectErrors("");
    const std::vector<Input> corpus = Corpus({"settings"});
    ASSERT_GT(corpus.size(), 40u);
    Mutator mutator(kSeed + 1);
    const int rounds = FuzzRounds(100000);
    int read = 0, refused = 0;
    for (int round = 0; round < rounds; ++round) {
        const Input& input = corpus[mutator.Below(corpus.size())];
        nlohmann::json document;
        if (!Mutated(mutator, input, document)) continue;
        SCOPED_TRACE("round " + std::to_string(round) + ", " + input.file.string());
        const size_t from = harness.log().lines().size();
        engine::ReadContext context(input.file.string());
        EXPECT_NO_THROW(
            engine::Assets::FromJson(document, context, [](const engine::Asset&) { return true; }, {}));
        ++read;
        refused += context.errorCount() > 0;
        ExpectErrorsNameTheirFile(harness.log(), from, round);
        harness.log().Clear();
    }
    EXPECT_GT(read, rounds / 3);
    EXPECT_GT(refused, read / 10);
}

}  // namespace
}  // namespace morvella::testing
