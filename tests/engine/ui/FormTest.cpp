/*
 * Runs one form from its template through show, tap and hide, once headless and once in a window,
 * and compares its picture with a stored one. In each pass the Show trigger animates the panel's
 * alpha from 0 to 1, the screen is captured, a tap on OK is counted by the probe, and Hide brings
 * the alpha back to 0. Both passes are held to the same reference picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Template.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

/// The form's own component: what its button and its show animation call.
class FormProbe : public Component {
public:
    int oks = 0;
    int shown = 0;
    void OnOk() { ++oks; }
    void OnShown() { ++shown; }
};
MV_REGISTER_COMPONENT(FormProbe);
MV_REGISTER_METHOD(FormProbe, OnOk);
MV_REGISTER_METHOD(FormProbe, OnShown);

/// Mean channel difference (0..255) and the share of pixels off by more than 48 in a channel.
struct Difference {
    double mean = 0;
    // Starts at the worst value: when the sizes differ, Compare returns a mean of 0, and this 1
    // alone makes the test fail.
    double badShare = 1;
};

Difference Compare(const Texture2D& a, const Texture2D& b) {
    Difference d;
    if (a.width() != b.width() || a.height() != b.height()) return d;
    std::vector<Color32> pa = a.GetPixels32(), pb = b.GetPixels32();
    double sum = 0;
    size_t bad = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        int dr = std::abs(pa[i].r - pb[i].r), dg = std::abs(pa[i].g - pb[i].g),
            db = std::abs(pa[i].b - pb[i].b);
        // Alpha is left out. A pixel off by 60 in red alone adds 20 to the sum and counts as bad,
        // as 60 is over 48.
        sum += (dr + dg + db) / 3.0;
        if (std::max({dr, dg, db}) > 48) ++bad;
    }
    d.mean = sum / static_cast<double>(pa.size());
    d.badShare = static_cast<double>(bad) / static_cast<double>(pa.size());
    return d;
}

TEST(Form, AnimatesInTakesInputAndLooksAsItShould) {
    const std::filesystem::path reference =
        std::filesystem::path(MORVELLA_TEST_ASSETS) / "ui" / "FormReference.png";
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "in a window" : "headless");
        Harness harness;
        DisplayOptions display;
        display.windowed = windowed;
        Screen::Configure(display);
        SceneObject* form = Instantiate(Assets::Get<Template>("ui/FormPanel"));
        ASSERT_NE(form, nullptr);
        harness.Step();
        EXPECT_EQ(harness.log().CountAtLeast(LogLevel::Error), 0);
        auto* animator = form->GetComponent<Animator>();
        auto* probe = form->GetComponent<FormProbe>();
        auto* group = form->transform().Find("Panel")->sceneObject()->GetComponent<CanvasGroup>();
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

        // Shown on real time while the game is paused.
        Time::set_timeScale(0);
        animator->SetTrigger("Show");
        harness.Step(25);
        EXPECT_TRUE(animator->IsInState("Shown"));
        EXPECT_EQ(probe->shown, 1);
        EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
        auto* caption = form->transform().Find("Panel/Dropdown/Label")->sceneObject()->GetComponent<Text>();
        EXPECT_EQ(caption->text(), "日本語");

        std::shared_ptr<Texture2D> picture = ScreenCapture::CaptureScreenshotAsTexture();
        ASSERT_TRUE(picture);
        // With the variable set, the headless pass writes the reference that is loaded just below,
        // so it is compared with its own picture and the windowed pass with the headless one.
        if (std::getenv("MORVELLA_WRITE_REFERENCES") && !windowed) picture->TrySavePNG(reference);
        std::shared_ptr<Texture2D> expected = Texture2D::TryLoad(reference);
        ASSERT_TRUE(expected) << reference;
        Difference diff = Compare(*picture, *expected);
        EXPECT_LT(diff.mean, 1.5);
        EXPECT_LT(diff.badShare, 0.005);

        auto* ok = form->transform().Find("Panel/OK")->sceneObject()->GetComponent<RectTransform>();
        // The time scale is still 0, so the tap and the Hide animation have to work while the game
        // is paused as well.
        Tap(harness, ScreenCentre(*ok));
        EXPECT_EQ(probe->oks, 1);

        animator->SetTrigger("Hide");
        harness.Step(25);
        EXPECT_TRUE(animator->IsInState("Hidden"));
        EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    }
}

}  // namespace
}  // namespace engine
