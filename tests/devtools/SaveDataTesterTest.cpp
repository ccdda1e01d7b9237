// The save-data tester on a sandboxed save store: the shown record with the login id masked,
// an edit saved (file and cache agree, the id kept, a later save keeps the edit), texts that
// are no record leave the file byte-identical, and clear. Also the fitter it shares with the
// text-area dialog sizing a label's own rectangle.

#include <gtest/gtest.h>

#include "core/save/SaveTestSupport.h"
#include "devtools/SaveDataTester.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Builds the tester by hand from bare labels, without the scene. The harness and the sandbox are
// members, so both exist before SetUp creates objects, and the harness is constructed first and
// destroyed last.
class SaveDataTesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* object = engine::SceneObject::Create("Record");
        object->AddComponent<engine::RectTransform>();
        record = object->AddComponent<engine::Text>();
        fitter = object->AddComponent<TMPTextAreaSizeFitter>();
        fitter->set_target(record);
        path = engine::SceneObject::Create("Path")->AddComponent<engine::Text>();
        status = engine::SceneObject::Create("Status")->AddComponent<engine::Text>();
        tester = engine::SceneObject::Create("Tester")->AddComponent<SaveDataTester>();
        // The tester is given no record label directly. It can reach the text through the fitter,
        // whose target was set to `record` above, so the fitter needs its target before a button
        // handler runs.
        tester->set_fitter(fitter);
        tester->set_labels(path, status);
    }
    // Raw bytes are compared instead of parsed values, so even a rewrite with the same content but
    // another layout would show. The check is EXPECT because gtest's ASSERT can't be used in a
    // function that returns a value.
    std::string FileBytes() {
        engine::Bytes bytes;
        EXPECT_TRUE(engine::Files::TryReadBytes(sandbox.playerFile(), bytes));
        return std::string(bytes.begin(), bytes.end());
    }
    // Text that isn't valid JSON makes parse throw, which fails the test that called this.
    nlohmann::json Shown() { return nlohmann::json::parse(record->text()); }

    Harness harness;
    SaveSandbox sandbox;
    engine::Text* record = nullptr;
    engine::Text* path = nullptr;
    engine::Text* status = nullptr;
    TMPTextAreaSizeFitter* fitter = nullptr;
    SaveDataTester* tester = nullptr;
};

TEST_F(SaveDataTesterTest, TheLoginIdIsMaskedWhenSetAndEmptyWhenNot) {
    tester->OnClickLoading();
    EXPECT_EQ(Shown()["_playerID"], "");
    EXPECT_EQ(path->text(), SaveDataStream::playerSaveDataPath().string());
    // The id is set on the cached record and isn't saved, so the next load click has to show the
    // cache for the mask to appear.
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_playerID("120000-secret-guid");
    tester->OnClickLoading();
    EXPECT_EQ(Shown()["_playerID"], "<hidden>");
    // The whole text is searched, so the id can't slip through in another field either.
    EXPECT_EQ(record->text().find("secret"), std::string::npos);
    // With rich text on, "<hidden>" could be taken for a tag instead of being drawn as written.
    EXPECT_FALSE(record->richText());
}

TEST_F(SaveDataTesterTest, AnEditIsSavedAsTheCachedRecordAndKeepsTheLoginId) {
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_playerID("120000-secret-guid");
    SaveDataStream::SaveCachedData();
    tester->OnClickLoading();
    nlohmann::json edit = Shown();
    edit["_chapterIdx"] = 3;
    // An id typed into the text must be ignored. The real one was masked on screen, so taking the
    // field from the text would replace it with the mask or with this value.
    edit["_playerID"] = "someone-else";
    record->set_text(edit.dump(2));
    tester->OnClickSaving();
    EXPECT_EQ(status->text(), "Saved");
    auto cached = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_EQ(cached->playerID(), "120000-secret-guid");
    // This writes the cached record over the file. Had the edit gone to the file alone, the save
    // would undo it and the chapter check below would fail.
    SaveDataStream::SaveCachedData();  // as at quit
    auto loaded = SaveDataStream::LoadPlayerSaveData();
    EXPECT_EQ(SaveDataStream::ToJson(*loaded), SaveDataStream::ToJson(*cached)) << "file and cache agree";
    EXPECT_EQ(nlohmann::json::parse(SaveDataStream::ToJson(*loaded))["_chapterIdx"], 3);
    EXPECT_EQ(loaded->playerID(), "120000-secret-guid");
}

TEST_F(SaveDataTesterTest, TextsThatAreNoRecordLeaveTheFileAsItWas) {
    // Saving first makes sure there is a file whose bytes can be compared.
    SaveDataStream::SaveCachedData();
    tester->OnClickLoading();
    const std::string before = FileBytes();
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The first text breaks off after a comma, so parsing itself fails. The other three are valid
    // JSON: one has the wrong top-level kind, one a string where a number belongs, and one a
    // number far beyond the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"not JSON", R"({"_chapterIdx": 2,)", "not valid JSON (at byte"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"a wrong kind", R"({"_chapterIdx": "two"})", "malformed value(s) at _chapterIdx"},
        {"out of range", R"({"_chapterIdx": 99999999999})", "malformed value(s) at _chapterIdx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record->set_text(c.text);
        tester->OnClickSaving();
        // A fragment is searched for because the full message carries details such as the byte
        // position.
        EXPECT_NE(status->text().find(c.reason), std::string::npos) << status->text();
        EXPECT_EQ(status->text().find("two"), std::string::npos) << "never the content";
        // `before` serves all the rounds, since a refused text mustn't change the file for the
        // next one.
        EXPECT_EQ(FileBytes(), before);
    }
}

TEST_F(SaveDataTesterTest, ClearWritesDefaultsAndShowsThemReloaded) {
    SaveDataStream::TryGetOrLoadPlayerSaveData()->set_playerID("120000-secret-guid");
    SaveDataStream::SaveCachedData();
    tester->OnClickClear();
    // Unlike saving an edit, clearing drops the login id too, so the field shows empty and not
    // masked.
    EXPECT_EQ(Shown()["_playerID"], "");
    EXPECT_EQ(SaveDataStream::ToJson(*SaveDataStream::TryGetOrLoadPlayerSaveData()),
              SaveDataStream::ToJson(PlayerSaveData{}));
}

TEST_F(SaveDataTesterTest, TheFitterSizesTheLabelsOwnRectangle) {
    auto* rect = record->sceneObject()->GetComponent<engine::RectTransform>();
    record->set_text("Fit");
    const float width = record->preferredWidth();
    const float height = record->preferredHeight();
    // The padding is added once to each side length, not to both edges: the expected sizes are
    // width + 10 and height + 4.
    fitter->set_padding({10, 4});
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, 200);
    rect->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, 50);
    // The rectangle was set to 200 by 50 first, so a width still at 200 shows that this call
    // changes the height alone.
    fitter->FitVerticalSize();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 200) << "the width stays";
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, height + 4);
    fitter->Fit();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, width + 10);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, height + 4);
}

}  // namespace
}  // namespace morvella::testing

namespace morvella::testing {
namespace {

// The tester's fitter sizes the label's own rectangle: width first, then height, each the
// text's preferred size plus the padding, the other side kept.
TEST(SaveDataTesterFitter, SizesTheLabelsOwnRectangleToTheTextPlusPadding) {
    Harness harness;
    engine::SceneObject* object = engine::SceneObject::Create("Record");
    auto* rect = object->AddComponent<engine::RectTransform>();
    auto* text = object->AddComponent<engine::Text>();
    text->set_text("{\n  \"_chapterIdx\": 2\n}");
    auto* fitter = object->AddComponent<TMPTextAreaSizeFitter>();
    fitter->set_target(text);
    fitter->set_padding({10, 4});
    rect->set_sizeDelta({200, 50});
    const float width = text->preferredWidth(), height = text->preferredHeight();
    // With a preferred size of zero the checks below would pass on the padding alone.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);

    fitter->FitVerticalSize();
    EXPECT_FLOAT_EQ(rect->rect().width, 200) << "the width kept";
    EXPECT_FLOAT_EQ(rect->rect().height, height + 4);
    // The size is reset so that Fit can't pass on the height left by the call before it.
    rect->set_sizeDelta({200, 50});
    fitter->Fit();
    EXPECT_FLOAT_EQ(rect->rect().width, width + 10);
    // The preferred height is read again because Fit has changed the width, and text may wrap
    // differently at another width. `height` was measured at 200.
    EXPECT_FLOAT_EQ(rect->rect().height, text->preferredHeight() + 4) << "measured at the new width";
}

}  // namespace
}  // namespace morvella::testing
