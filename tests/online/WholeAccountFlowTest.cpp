// The account connection on the game's own "GlobalScene": its real dialogs, clicked and typed
// into as a player would, the embedded backend, and the save file read back from disk.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "core/save/SaveDataStream.h"
#include "engine/core/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "online/MVPlayFabHelper.h"
#include "support/Harness.h"
#include "support/ScreenClicks.h"
#include "ui/forms/ConditionForm.h"
#include "ui/forms/GeneralFormProvider.h"
#include "ui/forms/InputFieldForm.h"
#include "ui/forms/NotificationForm.h"

namespace morvella::testing {
namespace {

/// The centre of a UI element on the screen.
bool IsShowing(const BaseAnimationForm* form) {
    return form && form->root() && form->root()->activeInHierarchy();
}

TEST(WholeAccountFlow, ClicksAndTypingOnTheGlobalSceneCreateAndSaveAnAccount) {
    engine::DateTime::SetNowForTesting([] { return engine::DateTime::FromCivil(2026, 5, 1, 21, 4, 9); });
    Harness harness({.assetFolder = MORVELLA_GAME_ASSETS, .privateDataFolder = true});
    harness.Load("GlobalScene");
    harness.Step(2);
    auto* helper = dynamic_cast<MVPlayFabHelper*>(BasePlayFabHelper::instance());
    auto* provider = dynamic_cast<GeneralFormProvider*>(BaseGeneralFormProvider::instance());
    ASSERT_TRUE(helper && provider) << "the scene holds the real helper and form holder";
    InputFieldForm* nameForm = provider->GetInputFieldForm();
    auto* notice = dynamic_cast<NotificationForm*>(provider->GetNotificationForm());
    ASSERT_TRUE(nameForm && notice);

    engine::RoutineHandle running = helper->StartRoutine(helper->ProcessAccountConnection(false));
    ASSERT_TRUE(harness.StepUntil([&] { return IsShowing(nameForm); }, 60)) << "the network answered at once";
    harness.Step(40);  // the show animation and its delay

    Click(harness, *nameForm->inputField());
    EXPECT_TRUE(nameForm->inputField()->isFocused());
    engine::InputField::InjectText("Kaito");
    harness.Step(2);
    EXPECT_EQ(nameForm->inputField()->text(), "Kaito");
    harness.Step(1);
    // The dialog is drawn: the field's centre is its white background beside the typed text.
    const engine::Vector2 field = CentreOf(*nameForm->inputField());
    const engine::Color32 paper =
        harness.PixelAt(static_cast<int>(field.x) + 120, 960 - static_cast<int>(field.y));
    EXPECT_EQ(paper.r, 255);
    EXPECT_EQ(paper.g, 255);
    EXPECT_EQ(paper.b, 255);
    if (const char* folder = std::getenv("MORVELLA_TEST_PICTURES"))
        harness.SavePicture(std::filesystem::path(folder) / "account-name-dialog.png");

    Click(harness, *nameForm->yesButton());
    ASSERT_TRUE(harness.StepUntil([&] { return IsShowing(notice); }, 8 * 60 + 120)) << "the success notice";
    EXPECT_FALSE(IsShowing(nameForm));
    harness.Step(40);
    Click(harness, *notice->okButton());
    ASSERT_TRUE(harness.StepUntil([&] { return !running.IsRunning(); }, 120));
    EXPECT_TRUE(MVPlayFabHelper::IsLoggedIn());

    SaveDataStream::Forget();
    std::shared_ptr<PlayerSaveData> onDisk = SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_TRUE(std::regex_match(onDisk->playerID(),
                                 std::regex(R"(^210409-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$)")))
        << onDisk->playerID();
    EXPECT_EQ(onDisk->playerName(), "Kaito");
    EXPECT_FALSE(onDisk->playFabID().empty());
    engine::DateTime::SetNowForTesting({});
}

}  // namespace
}  // namespace morvella::testing
