/*
 * Lays out and draws text on a canvas, then checks the reported measures and the pixels of the
 * rendered texture. MakeText places a text in the middle of a parent and InkOf reduces its texture
 * to a few numbers. Texts in one test overlap on screen without harm, because each is read from
 * its own texture. The canvas is 1080 pixels wide, one pixel per unit, so texture sizes and layout
 * sizes can be compared directly. A texture is read after a harness step, while preferred sizes
 * are also read without one.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

// The width is where lines wrap and the height is fixed at 300 units. Changes made to the returned
// text before the next step count for its first drawing.
Text* MakeText(Transform& parent, const std::string& content, float width = 600, float size = 40,
               const char* font = "ui/fonts/NotoSans") {
    auto* rt = MakeElement("Text", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {width, 300}});
    auto* text = rt->sceneObject()->AddComponent<Text>();
    text->set_font(Assets::Get<FontAsset>(font));
    text->set_fontSize(size);
    text->set_text(content);
    return text;
}

// What InkOf found. The start values lie beyond any column, so the first inked pixel replaces
// both; with no ink, leftmost stays larger than rightmost.
struct Ink {
    int pixels = 0;
    int leftmost = 1 << 30, rightmost = -1;
    Color32 strongest;
};

// Looks at columns, not rows, so it does not matter whether the texture's first row is the top or
// the bottom one.
Ink InkOf(const Texture2D& texture) {
    Ink ink;
    std::vector<Color32> pixels = texture.GetPixels32();
    for (int y = 0; y < texture.height(); ++y)
        for (int x = 0; x < texture.width(); ++x) {
            Color32 p = pixels[static_cast<size_t>(y * texture.width() + x)];
            // Pixels less than half opaque are skipped, so faint glyph edges do not widen the
            // measured range.
            if (p.a < 128) continue;
            ++ink.pixels;
            ink.leftmost = std::min(ink.leftmost, x);
            ink.rightmost = std::max(ink.rightmost, x);
            // The most opaque pixel shows the text colour with the least edge blending. On a tie
            // the first one found stays.
            if (p.a > ink.strongest.a) ink.strongest = p;
        }
    return ink;
}

// Each sample names the font set for its language and must fit on one line of 900 units at size
// 48, with no glyph missing.
TEST(Text, EveryLanguageRendersWithItsFontSet) {
    struct Sample {
        const char* language;
        const char* font;
        const char* text;
    };
    const Sample samples[] = {
        {"English", "ui/fonts/NotoSans", "Tap to start"},
        {"Japanese", "ui/fonts/NotoSansCJK-JP", "タップしてスタート！漢字"},
        {"French", "ui/fonts/NotoSans", "Touchez pour commencer à jouer, ça va"},
        {"Italian", "ui/fonts/NotoSans", "Tocca per iniziare così è"},
        {"German", "ui/fonts/NotoSans", "Zum Starten tippen – Größe über"},
        {"Spanish", "ui/fonts/NotoSans", "¡Toca para empezar! Año, señor"},
        {"Portuguese", "ui/fonts/NotoSans", "Toque para começar a ação"},
        {"Russian", "ui/fonts/NotoSans", "Нажмите, чтобы начать. Ёжик"},
        {"Korean", "ui/fonts/NotoSansCJK-KR", "탭하여 시작하세요"},
        {"Simplified Chinese", "ui/fonts/NotoSansCJK-SC", "点击开始游戏，这里"},
        {"Traditional Chinese", "ui/fonts/NotoSansCJK-TC", "點擊開始遊戲，這裡"},
    };
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);
    std::vector<Text*> texts;
    for (const Sample& s : samples) texts.push_back(MakeText(canvas->transform(), s.text, 900, 48, s.font));
    harness.Step();
    for (size_t i = 0; i < texts.size(); ++i) {
        const Sample& s = samples[i];
        EXPECT_EQ(texts[i]->missingGlyphCount(), 0) << s.language;
        // Stops the test on a missing texture, because the next line dereferences it.
        ASSERT_TRUE(texts[i]->renderedTexture()) << s.language;
        Ink ink = InkOf(*texts[i]->renderedTexture());
        // Guards against glyphs that count as found but draw as nothing or almost nothing.
        EXPECT_GT(ink.pixels, 300) << s.language;
        EXPECT_EQ(texts[i]->lines().size(), 1u) << s.language;
    }

    // A Latin font alone still shows Japanese and Korean, from the default chain behind it;
    // a character no font has is counted.
    Text* mixed = MakeText(canvas->transform(), "Score スコア 점수 счёт");
    // U+10FFFD is a private use character, so no ordinary font draws it. The A beside it is found,
    // which makes the count 1.
    Text* unknown = MakeText(canvas->transform(), "A\U0010FFFD");
    harness.Step();
    EXPECT_EQ(mixed->missingGlyphCount(), 0);
    EXPECT_EQ(unknown->missingGlyphCount(), 1);
}

// All texts are made first and laid out in one step; the checks follow by topic.
TEST(Text, RichTextTagsAndLineHeights) {
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);  // one pixel per unit
    Transform& root = canvas->transform();
    Text* sizes = MakeText(root, "<size=80>Big</size>\nsmall");
    Text* plain = MakeText(root, "Wide words");
    Text* bold = MakeText(root, "<b>Wide words</b>");
    Text* one = MakeText(root, "8");
    // The receipt's number style: bold, 130%, and a font named in the text (not installed here).
    Text* number = MakeText(root, "<b><size=130%><font=\"BebasNeue Regular SDF\">8</font></size></b>");
    // Each alignment tag governs its own line, and the tiny line height stands before the break so
    // that it applies to the first line.
    Text* column = MakeText(root, "<align=left>Sheep x 3<line-height=0.1>\n<align=right>$120");
    Text* red = MakeText(root, "<color=#FF0000>RRRR</color>");
    Text* unknownTag = MakeText(root, "<wave>hi</wave>");
    Text* hi = MakeText(root, "hi");
    MakeText(root, "<font=\"../../secret\">x</font>");  // a path is no font name
    Text* literal = MakeText(root, "<b>kept</b>");
    // Set before the step, so the tags are never parsed and count as plain characters.
    literal->set_richText(false);
    Text* wrapped = MakeText(root, "one two three four five six", 200);
    Text* wrappedJapanese =
        MakeText(root, "日本語の文章は空白なしで折り返します", 200, 40, "ui/fonts/NotoSansCJK-JP");
    harness.Step();

    auto lines = sizes->lines();
    ASSERT_EQ(lines.size(), 2u);
    // Size 80 against the default 40 should double the height; 1.7 leaves room for rounding and
    // font metrics.
    EXPECT_GT(lines[0].height, lines[1].height * 1.7f);
    EXPECT_NEAR(sizes->preferredHeight(), lines[0].height + lines[1].height, 1.0f);

    EXPECT_GT(bold->preferredWidth(), plain->preferredWidth());
    // 130% of size 40 is 52, so the line is 1.3 times as high as the plain one. That the height
    // matches also shows the digit is still laid out when its named font is missing.
    EXPECT_NEAR(number->preferredHeight(), one->preferredHeight() * 1.3f, 2.0f);
    EXPECT_TRUE(harness.log().Contains("no font named 'BebasNeue Regular SDF'"));
    EXPECT_TRUE(harness.log().Contains("no font named '../../secret'"));

    // Label left, amount right, on what reads as one line: the first line advances 0.1 units.
    auto columnLines = column->lines();
    ASSERT_EQ(columnLines.size(), 2u);
    EXPECT_LE(columnLines[0].height, 1.0f);
    EXPECT_NEAR(column->preferredHeight(), one->preferredHeight(), 1.0f);
    ASSERT_TRUE(column->renderedTexture());
    Ink columnInk = InkOf(*column->renderedTexture());
    // The left edge belongs to the first line and the right edge to the second, so together they
    // prove that both alignments hold.
    EXPECT_LT(columnInk.leftmost, 10);
    EXPECT_GT(columnInk.rightmost, column->renderedTexture()->width() - 10);

    ASSERT_TRUE(red->renderedTexture());
    Color32 r = InkOf(*red->renderedTexture()).strongest;
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.g, 60);

    // The tag text makes 15 characters against 2. Letter widths differ, so a factor of 3 is asked
    // for rather than the full ratio.
    EXPECT_GT(unknownTag->preferredWidth(), hi->preferredWidth() * 3);  // shown as written
    // The comparison text is made after the step: its preferred width is known without a frame.
    EXPECT_GT(literal->preferredWidth(), MakeText(root, "kept")->preferredWidth() * 1.5f);

    // One text breaks at spaces, the other has none and must break between characters. The half
    // unit above 200 allows for rounding.
    for (Text* t : {wrapped, wrappedJapanese}) {
        auto l = t->lines();
        EXPECT_GE(l.size(), 2u);
        for (const TextLineInfo& line : l) EXPECT_LE(line.width, 200.5f);
    }
}

TEST(Text, FittedHeightIsKnownAtOnceAndOverflowIsCut) {
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);
    Text* line = MakeText(canvas->transform(), "");
    line->sceneObject()->AddComponent<ContentSizeFitter>()->set_verticalFit(FitMode::PreferredSize);
    harness.Step();
    // The fitter replaces the 300 units from MakeText, and empty text needs no height at all.
    EXPECT_NEAR(line->rectTransform()->rect().height, 0.0f, 0.01f);
    line->set_text("first\nsecond\nthird");
    // No frame runs between the new text and the reading, so the height has to come from this
    // call.
    LayoutRebuilder::ForceRebuildLayoutImmediate(line->rectTransform());
    float height = line->rectTransform()->rect().height;
    EXPECT_NEAR(height, line->preferredHeight(), 0.01f);
    // Three lines at size 40 come to about 120 units by font size alone.
    EXPECT_GT(height, 100.0f);

    Text* cut = MakeText(canvas->transform(), "first\nsecond\nthird");
    // Half the height needed for the same three lines: if they need 150 units, the box gets 75 and
    // the texture may be 76 pixels high at most, the extra one for rounding up.
    cut->rectTransform()->set_sizeDelta({600, height / 2});
    cut->set_verticalOverflow(false);
    harness.Step();
    ASSERT_TRUE(cut->renderedTexture());
    EXPECT_LE(cut->renderedTexture()->height(), height / 2 + 1);
}

}  // namespace
}  // namespace engine
