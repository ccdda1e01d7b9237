// The share forms as the game's templates make them: the picker's layout for the screen's
// shape, its photos coming in one by one, the scroll to a pick and the confirmation opened
// for it, and the confirmation's share texts and the share it hands on.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "core/localization/LocalizationProvider.h"
#include "core/save/SaveDataStream.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "map/MapWaypointDataList.h"
#include "online/BaseSNSShare.h"
#include "support/Harness.h"
#include "ui/forms/MainSceneFormProvider.h"

namespace morvella::testing {
namespace {

using Photos = std::vector<std::shared_ptr<engine::Texture2D>>;

// Stands in for the platform's share: it keeps the contents and runs the callback before
// StartShare returns, so a share is over at once and no dialog opens.
class SpyShare : public BaseSNSShare {
public:
    void StartShare(const Contents& contents, std::function<void()> callback) override {
        shared.push_back(contents);
        // Calling an empty std::function would throw, so a share without a callback is let
        // through.
        if (callback) callback();
    }
    std::vector<Contents> shared;
};

class SpySounds : public BaseSEPlayer {
public:
    using BaseSEPlayer::PlayCommonSE;
    // Hides the base's other overloads of this name, which the using declaration above brings
    // back. There is no audio source to return, only the key to record.
    engine::AudioSource* PlayCommonSE(const std::string& key) override {
        played.push_back(key);
        return nullptr;
    }
    std::vector<std::string> played;
};

// The stage's two share forms from the game's templates, its form holder and a share that
// records.
class ShareRig {
public:
    explicit ShareRig(int width = 1080, int height = 1920)
        : harness({.assetFolder = MORVELLA_GAME_ASSETS,
                   .screenWidth = width,
                   .screenHeight = height,
                   .privateDataFolder = true,
                   .drawEvery = 0}) {
        // Drops save data held from an earlier rig in the same process, so the load below cannot
        // hand back that rig's progress.
        SaveDataStream::Forget();
        auto game = engine::Assets::Get<MVGameSettings>("settings/MVGameSettings");
        MVGameSettings::set_main(game);
        LocalizationProvider::set_main(game->localizationProvider());
        game->localizationProvider()->set_language(LanguageCode::JPN);  // the name is English all the same
        // The confirmation takes its stage name from this waypoint: S01 gives "Land's End" in the
        // share text.
        SaveDataStream::TryGetOrLoadPlayerSaveData()->set_currentProgressID("S01");
        engine::SceneObject* neighbours = engine::SceneObject::Create("Neighbours");
        share = neighbours->AddComponent<SpyShare>();
        sounds = neighbours->AddComponent<SpySounds>();
        select = Make<ShareSelectForm>("templates/ui/forms/ShareSelect");
        confirmation = Make<ShareConfirmationForm>("templates/ui/forms/ShareConfirmation");
        auto* holder = engine::SceneObject::Create("Forms")->AddComponent<MainSceneFormProvider>();
        // The holder gets its two forms as scene data would give them: the JSON holds path names,
        // objectsByPath maps each to an object, and ResolveDeferred then settles the references.
        // The map must be filled before that call.
        engine::ReadContext context("share rig");
        context.objectsByPath["select"] = select->sceneObject();
        context.objectsByPath["confirmation"] = confirmation->sceneObject();
        const nlohmann::json fields = {{"_shareSelectForm", "select"},
                                       {"_shareConfirmationForm", "confirmation"}};
        engine::ReadFields(fields, *holder, context);
        context.ResolveDeferred();
        harness.Step(1);
    }
    ~ShareRig() {
        engine::Time::set_timeScale(1);
        // The language was changed on the provider asset itself, so English is put back while the
        // settings still lead to it. Clearing the static pointers first would lose that way.
        if (MVGameSettings* game = MVGameSettings::main())
            game->localizationProvider()->set_language(LanguageCode::ENG);
        LocalizationProvider::set_main(nullptr);
        MVGameSettings::set_main(nullptr);
    }

    template <class Form>
    Form* Make(const std::string& path) {
        // Null when nothing could be instantiated; otherwise whatever GetComponent finds on the
        // new object.
        engine::SceneObject* made = engine::Instantiate(engine::Assets::Get<engine::Template>(path));
        return made ? made->GetComponent<Form>() : nullptr;
    }
    static Photos MakePhotos(int count) {
        Photos photos;
        for (int i = 0; i < count; ++i) {
            photos.push_back(std::make_shared<engine::Texture2D>(9, 16));
            // A different red for each photo keeps them apart by eye: 0, 60, 120 for three. From
            // the sixth photo on, 60 * i no longer fits in a byte and wraps.
            photos.back()->Fill({static_cast<std::uint8_t>(60 * i), 120, 200, 255});
        }
        return photos;
    }
    /// Shows the picker with `count` photos and steps until its photos have all come in.
    void ShowPicker(int count) {
        photos = MakePhotos(count);
        // The photos go in before the show, since the reveal brings in what the form holds.
        select->SetPhotoTextures(photos);
        select->ShowOnSelf();
        // The start of the reveal has to be seen first. Before it, isRevealing() is false too, and
        // the wait for the end would pass at once.
        ASSERT_TRUE(harness.StepUntil([&] { return select->isRevealing(); }, 120));
        ASSERT_TRUE(harness.StepUntil([&] { return !select->isRevealing(); }, 240));
    }
    /// Frames until the confirmation is under way.
    int FramesUntilConfirmation(int limit = 120) {
        // The check comes before the step, so a confirmation that is already under way counts as 0
        // frames. Reaching the limit gives -1.
        for (int frames = 0; frames < limit; ++frames) {
            if (confirmation->isInProgress()) return frames;
            harness.Step(1);
        }
        return -1;
    }
    /// Presses a confirmation button and steps until the form has gone.
    void Answer(bool yes) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(harness.StepUntil([&] { return confirmation->root()->activeSelf(); }, 60));
        harness.Step(40);  // past the show
        (yes ? confirmation->buttonYes() : confirmation->buttonNo())->onClick().Invoke();
        ASSERT_TRUE(harness.StepUntil([&] { return !confirmation->isInProgress(); }, 120));
        harness.Step(3);  // the picker takes the answer
    }

    Harness harness;
    SpyShare* share = nullptr;
    SpySounds* sounds = nullptr;
    ShareSelectForm* select = nullptr;
    ShareConfirmationForm* confirmation = nullptr;
    Photos photos;
};

TEST(ShareSelectFormTest, TheLayoutFollowsTheNearestScreenShape) {
    struct Case {
        int width, height, device;
    };
    // The expected device is the index of the nearest width-to-height ratio. For 1200x1920 the
    // ratio is 0.625, which is 0.0625 from 9:16 (0.5625) and 0.125 from 3:4 (0.75), so index 0
    // wins.
    const Case cases[] = {
        {1080, 1920, 0},  // 9:16
        {1080, 2340, 1},  // about 6:13
        {1536, 2048, 2},  // 3:4
        {1200, 1920, 0},  // 0.625 lies nearer 9:16
    };
    for (const Case& c : cases) {
        ShareRig rig(c.width, c.height);
        ASSERT_NE(rig.select, nullptr);
        // The root is activated and the hook called by hand, so the layout choice is tested
        // without running the show routine.
        rig.select->root()->SetActive(true);
        rig.select->OnBeganToShow();
        EXPECT_EQ(rig.select->animator()->GetFloat("Device"), static_cast<float>(c.device))
            << c.width << "x" << c.height;
        EXPECT_TRUE(rig.harness.log().Contains("[ShareSelectForm] screenAspect = "));
        EXPECT_TRUE(rig.harness.log().Contains(" (" + std::to_string(c.device) + ")"))
            << c.width << "x" << c.height;
    }
    // Half-way between two shapes the first wins.
    EXPECT_EQ(ShareSelectForm::ClosestAspectIndex((0.5625f + 0.75f) / 2), 0);
}

TEST(ShareSelectFormTest, TwoPhotosComeInOneByOneAndAPickScrollsAnEighthOfASecond) {
    ShareRig rig;
    rig.photos = ShareRig::MakePhotos(2);
    rig.select->SetPhotoTextures(rig.photos);
    const auto& slots = rig.select->photos();
    // The form keeps three slots whatever the number of photos; an unused one is switched off and
    // its texture is null.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0].button->sceneObject()->activeSelf());
    EXPECT_TRUE(slots[1].button->sceneObject()->activeSelf());
    EXPECT_FALSE(slots[2].button->sceneObject()->activeSelf()) << "only slots 0 and 1";
    EXPECT_EQ(rig.select->photoTextures()[1], rig.photos[1]);
    EXPECT_EQ(rig.select->photoTextures()[2], nullptr);
    EXPECT_EQ(slots[1].image->sprite()->texture(), rig.photos[1]);
    EXPECT_EQ(slots[1].outlineImage->sprite()->texture(), rig.photos[1]);

    rig.select->ShowOnSelf();
    ASSERT_TRUE(rig.harness.StepUntil([&] { return rig.select->isRevealing(); }, 120));
    EXPECT_EQ(rig.sounds->played, std::vector<std::string>{"Menu Wipein"});
    // Twelve frames stop short of the 0.3 s between photos, so only the first photo's sound may
    // have played.
    rig.harness.Step(12);  // 0.2 s
    EXPECT_EQ(rig.sounds->played.size(), 1u) << "the next photo 0.3 s later";
    ASSERT_TRUE(rig.harness.StepUntil([&] { return !rig.select->isRevealing(); }, 60));
    EXPECT_EQ(rig.sounds->played.size(), 2u);
    EXPECT_FLOAT_EQ(rig.select->scrollPosition(), 0.5f);

    slots[1].button->onClick().Invoke();
    const int frames = rig.FramesUntilConfirmation();
    // Two photos sit at scroll 0 and 1, so a spacing is 1. From the resting 0.5 to 1.0 is half a
    // spacing, and 0.5 / 4 = 0.125 s, or 7.5 frames. The tolerance allows 2.5 frames either way.
    EXPECT_NEAR(frames / 60.0, 0.125, 2.5 / 60) << "0.5 to 1.0 at four spacings a second";
    EXPECT_FLOAT_EQ(rig.select->scrollPosition(), 1.0f);
    EXPECT_EQ(rig.confirmation->shareTexture(), rig.photos[1]);
    // A No ends the confirmation but not the picker, which clears its selection to -1 and waits
    // for another pick.
    rig.Answer(false);
    EXPECT_TRUE(rig.share->shared.empty()) << "No shares nothing";
    EXPECT_TRUE(rig.select->isInProgress()) << "back to the choice";
    EXPECT_EQ(rig.select->selectedPhoto(), -1);

    slots[0].button->onClick().Invoke();
    // From 1.0 to 0 is a whole spacing, 0.25 s or about 15 frames, so more than 5 frames shows
    // that it scrolls back and does not jump.
    EXPECT_GT(rig.FramesUntilConfirmation(), 5) << "back to photo 0";
    rig.Answer(true);
    ASSERT_EQ(rig.share->shared.size(), 1u);
    // Compares pointers: the very texture given to the picker reaches the share.
    EXPECT_EQ(rig.share->shared[0]._image, rig.photos[0]);
    EXPECT_EQ(rig.confirmation->shareTexture(), nullptr) << "the form forgets the photo";

    rig.select->closeButton()->onClick().Invoke();
    ASSERT_TRUE(rig.harness.StepUntil([&] { return !rig.select->isInProgress(); }, 120));
    EXPECT_FALSE(rig.select->root()->activeSelf());
}

TEST(ShareSelectFormTest, ThreePhotosTheMiddleNeedsNoScrollTheLastAQuarterSecond) {
    ShareRig rig;
    rig.ShowPicker(3);
    EXPECT_EQ(rig.sounds->played.size(), 3u);
    struct Case {
        int photo;
        double seconds;
        float end;
    };
    // With three photos the spacing is 0.5. Photo 1 lies at 0.5, where the reveal leaves the
    // scroll, so there is nothing to travel; photo 2 is one spacing on, 1 / 4 = 0.25 s. The order
    // matters: the second case starts from the scroll position the first one leaves.
    for (const Case& c : {Case{1, 0.0, 0.5f}, Case{2, 0.25, 1.0f}}) {
        rig.select->photos()[c.photo].button->onClick().Invoke();
        const int frames = rig.FramesUntilConfirmation();
        EXPECT_NEAR(frames / 60.0, c.seconds, 2.5 / 60) << "photo " << c.photo;
        EXPECT_FLOAT_EQ(rig.select->scrollPosition(), c.end);
        EXPECT_EQ(rig.confirmation->shareTexture(), rig.photos[c.photo]);
        // Answering No brings the picker back to its choice, which the next case needs.
        rig.Answer(false);
    }
}

TEST(ShareSelectFormTest, APickDuringTheRevealIsHandledAfterIt) {
    ShareRig rig;
    rig.photos = ShareRig::MakePhotos(3);
    rig.select->SetPhotoTextures(rig.photos);
    rig.select->ShowOnSelf();
    ASSERT_TRUE(rig.harness.StepUntil([&] { return rig.select->isRevealing(); }, 120));
    // Calls the handler directly while photos are still coming in, so the form has to hold the
    // pick until the reveal is over.
    rig.select->OnButtonPhoto(1);
    // 20 frames are 0.33 s, while three photos 0.3 s apart need about 0.6 s, so the reveal is
    // still running at the check below.
    rig.harness.Step(20);
    EXPECT_FALSE(rig.confirmation->isInProgress()) << "not while photos come in";
    ASSERT_TRUE(rig.harness.StepUntil([&] { return rig.confirmation->isInProgress(); }, 120));
    EXPECT_EQ(rig.sounds->played.size(), 3u) << "the reveal ran to its end first";
    EXPECT_EQ(rig.confirmation->shareTexture(), rig.photos[1]);
}

TEST(ShareSelectFormTest, APickOutsideThePhotosIsIgnored) {
    ShareRig rig;
    rig.ShowPicker(2);
    // With two photos only 0 and 1 are valid. Index 2 names a slot that exists but holds no photo,
    // 3 lies past the slots, and -1 is the value that stands for no selection.
    for (int index : {-1, 2, 3}) rig.select->OnButtonPhoto(index);
    rig.harness.Step(30);
    EXPECT_FALSE(rig.confirmation->isInProgress());
    EXPECT_EQ(rig.select->selectedPhoto(), -1);
}

TEST(ShareConfirmationFormTest, YesSharesThePhotoWithTheTextsAndTheEnglishStageName) {
    struct Case {
        const char* progress;  // the save's current waypoint
        bool yes;
        std::size_t shares;
        const char* text;
    };
    const Case cases[] = {
        {"S01", false, 0, ""},
        {"S01", true, 1, "#Morvella in Land's End\n"},
        {"NOWHERE", true, 1, "#Morvella"},  // no stage name: the authored text alone
    };
    for (const Case& c : cases) {
        ShareRig rig;
        // Comes after the rig is built, because its constructor sets the progress to S01.
        SaveDataStream::TryGetOrLoadPlayerSaveData()->set_currentProgressID(c.progress);
        EXPECT_FALSE(rig.confirmation->root()->activeSelf()) << "held inactive by the scene";
        auto photo = ShareRig::MakePhotos(1).front();
        rig.confirmation->SetShareTexture(photo);
        EXPECT_EQ(rig.confirmation->image()->sprite()->texture(), photo);
        EXPECT_EQ(rig.confirmation->image()->sprite()->pivot(), (engine::Vector2{0.5f, 0.5f}));
        rig.confirmation->ShowOnSelf();
        // Answer waits for the root to become active and for the show to pass before it presses,
        // so no stepping is needed after ShowOnSelf.
        rig.Answer(c.yes);
        ASSERT_EQ(rig.share->shared.size(), c.shares) << c.progress;
        EXPECT_EQ(rig.confirmation->isShare(), c.yes);
        // The form lets go of the photo after a No as well as after a Yes.
        EXPECT_EQ(rig.confirmation->shareTexture(), nullptr);
        // After a No the list is empty, and reading its first entry below would be out of bounds.
        if (!c.shares) continue;
        const BaseSNSShare::Contents& sent = rig.share->shared[0];
        EXPECT_EQ(sent._subject, "Morvella");
        EXPECT_EQ(sent._text, c.text);
        EXPECT_EQ(sent._image, photo);
        EXPECT_EQ(sent._imageFilename, "MorvellaShareImage.png");
        EXPECT_TRUE(rig.harness.log().Contains(std::string("shareText: ") + c.text));
    }
}

TEST(ShareConfirmationFormTest, OneBlankBeforeTheStageName) {
    struct Case {
        const char* authored;
        const char* name;
        const char* text;
    };
    // A blank goes in only where the authored text ends in neither a blank nor a line break:
    // "#Morvella" gains one, "#Morvella " and "#Morvella\n" do not. Empty authored text gets no
    // leading blank, and an empty name leaves the authored text as it is, without the closing line
    // break.
    const Case cases[] = {
        {"#Morvella", "N", "#Morvella in N\n"},
        {"#Morvella ", "N", "#Morvella in N\n"},
        {"#Morvella\n", "N", "#Morvella\nin N\n"},
        {"", "N", "in N\n"},
        {"#Morvella", "", "#Morvella"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareConfirmationForm::ShareText(c.authored, c.name), c.text) << '"' << c.authored << '"';
}

}  // namespace
}  // namespace morvella::testing
