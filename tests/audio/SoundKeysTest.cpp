// Sound keys, the clip tables, the character sets and the mixer volumes.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/ClipList.h"
#include "audio/CommonSoundAssetTable.h"
#include "audio/DefaultCharacterSoundAssetTable.h"
#include "audio/MVAudioSettings.h"
#include "audio/MVCharacterSEObject.h"
#include "audio/SoundRandom.h"
#include "audio/SoundUtility.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/scene/Asset.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using engine::Assets;

// Turns a lookup result into text, so a missing clip compares as "none" and a failed check prints
// clip names instead of pointers. A null pointer is accepted here, so callers can pass a lookup's
// result straight in.
std::string NameOf(const std::shared_ptr<engine::AudioClip>& clip) {
    return clip ? clip->name() : "none";
}

TEST(SoundKeys, KeysReadFromFilesAndAnUnsetKeyReadsNull) {
    struct Holder {
        CommonSoundKey a, b, c, d;
        void Reflect(engine::Reflector& r) { r("a", a)("b", b)("c", c)("d", d); }
    } holder;
    engine::ReadContext context("keys");
    // One object covers the forms a key can take in a file: plain text, an object holding "_key",
    // and empty text. "d" is left out on purpose, so it keeps its default "<null>", which is
    // distinct from the empty key read into "c".
    ASSERT_TRUE(engine::ReadFields(nlohmann::json::parse(R"({"a": "Hoop Break", "b": {"_key": "Star Get"},
                                                             "c": ""})"),
                                   holder, context));
    EXPECT_EQ(holder.a.key(), "Hoop Break");
    EXPECT_EQ(holder.b.key(), "Star Get");
    EXPECT_EQ(holder.c.key(), "");
    EXPECT_EQ(holder.d.key(), "<null>");
    EXPECT_EQ(engine::WriteFields(holder)["a"], "Hoop Break");
    const std::string& text = holder.a;  // keys reach the players as text
    EXPECT_EQ(text, "Hoop Break");
}

TEST(SoundKeys, TheCommonTableLooksKeysUpPerSide) {
    Harness harness;
    auto table = Assets::Get<BaseCommonSoundAssetTable>("audio-game/CommonTable");
    // A fatal check, since the lines below dereference the table.
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* key;
        const char* se;
        const char* bgm;
    };
    const Case cases[] = {
        {"Blip", "Blip", "none"},   {"Music", "none", "Music"},
        {"Both", "Blip", "Music"},   // one key, a clip on each side
        {"Twice", "Bloop", "none"},  // the first equal key wins
        {"<null>", "none", "none"},  // an unset key
        {"blip", "none", "none"},    // ordinal: case counts
        {"", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(NameOf(table->GetSEClip(c.key)), c.se);
        EXPECT_EQ(NameOf(table->GetBGMClip(c.key)), c.bgm);
    }
    EXPECT_EQ(BaseCommonSoundAssetTable().GetSEClip("Blip"), nullptr) << "the base finds nothing";
}

TEST(SoundKeys, CharacterSetsPickAClipPerMoment) {
    Harness harness;
    auto table = Assets::Get<BaseCharacterSoundAssetTable>("audio-game/CharacterTable");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(NameOf(table->GetClipAtCharacterAttached("Walker")), "Blip") << "the first set of the id";
    EXPECT_EQ(NameOf(table->GetClipAtCharacterInMouth("Walker")), "Tone");
    EXPECT_EQ(NameOf(table->GetClipAtCharacterFallingUp("Quiet")), "none") << "an empty list";
    EXPECT_EQ(NameOf(table->GetClipAtCharacterMissMouth("Quiet")), "none") << "a list never written";
    EXPECT_EQ(NameOf(table->GetClipAtCharacterFallingDown("Nobody")), "none");
    // Repeated because the pick may be random: a single call could return the expected clip by
    // luck.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(NameOf(table->GetClipAtCharacterAttached("Quiet")), "Bloop");

    std::set<std::string> drawn;
    // With three equally likely clips, the chance that 60 draws miss one of them is about 3 *
    // (2/3)^60, under one in ten billion. The set comparison also fails on an unexpected clip or a
    // "none".
    for (int i = 0; i < 60; ++i) drawn.insert(NameOf(table->GetClipAtCharacterMissMouth("Walker")));
    EXPECT_EQ(drawn, (std::set<std::string>{"Blip", "Bloop", "Tone"})) << "every clip of a list comes up";

    auto walker = Assets::Get<MVCharacterSEObject>("audio-game/sets/Walker");
    EXPECT_TRUE(walker->Contains(Assets::Get<engine::AudioClip>("audio-game/clips/Tone")));
    EXPECT_FALSE(walker->Contains(Assets::Get<engine::AudioClip>("audio-game/clips/Music")));
}

TEST(SoundKeys, AClipListPicksWithTheEnginesGenerator) {
    Harness harness;
    Tolvane::ClipList list;
    // Checked before the list is filled: an empty list gives null.
    EXPECT_EQ(list.SelectClip(), nullptr);
    for (const char* name : {"Blip", "Bloop", "Tone"})
        list.items.push_back(Assets::Get<engine::AudioClip>(std::string("audio-game/clips/") + name));
    // Seeding twice with the same number rewinds the generator: the first run learns which index
    // comes up, the second lets SelectClip make that same draw. The 3 passed to Range is the
    // number of clips added above and must change with it.
    engine::Random::InitState(7);
    const int expected = engine::Random::Range(0, 3);
    engine::Random::InitState(7);
    EXPECT_EQ(list.SelectClip(), list.items[static_cast<size_t>(expected)])
        << "one draw of the level's generator";
}

TEST(SoundKeys, CharacterLookupsLeaveTheLevelsRandomSequenceAlone) {
    Harness harness;
    auto table = Assets::Get<BaseCharacterSoundAssetTable>("audio-game/CharacterTable");
    // Each run reseeds, so both start from the same state. A lookup that used this generator would
    // shift the sequence: the first value would still agree, and those after it would come from
    // later draws.
    auto draws = [&](bool withSound) {
        engine::Random::InitState(1234);
        std::vector<float> values;
        for (int i = 0; i < 8; ++i) {
            values.push_back(engine::Random::value());
            if (withSound) table->GetClipAtCharacterMissMouth("Walker");
        }
        return values;
    };
    EXPECT_EQ(draws(false), draws(true));
}

// Each volume is checked by two routes: set through the settings and read back from the mixer, and
// converted directly with the limits -80 and 0.
TEST(SoundKeys, LinearVolumesBecomeMixerDecibels) {
    Harness harness;
    auto settings = Assets::Get<MVAudioSettings>("audio-game/AudioSettings");
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->globalMixer(), nullptr);
    struct Case {
        float volume;
        float decibels;
    };
    // Half volume is 20 * log10(0.5) = -6.0206 dB. Volume 2 would come to about +6 dB but is held
    // at 0, while 0 and -1 have no finite logarithm and land on the floor of -80.
    const Case cases[] = {{0, -80}, {0.5f, -6.0206f}, {1, 0}, {2, 0}, {-1, -80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        settings->SetSEVol(c.volume);
        settings->SetBGMVol(c.volume);
        // 99 lies outside the -80 to 0 range, so a value GetFloat left unwritten could not pass
        // for a real one.
        float se = 99, bgm = 99;
        ASSERT_TRUE(settings->globalMixer()->GetFloat("SEVolume", se));
        ASSERT_TRUE(settings->globalMixer()->GetFloat("BGMVolume", bgm));
        EXPECT_NEAR(se, c.decibels, 1e-3);
        EXPECT_NEAR(bgm, c.decibels, 1e-3);
        EXPECT_NEAR(SoundUtility::DecibelConversion(c.volume, -80, 0), c.decibels, 1e-3);
    }
    // Without the clamp, silence is infinite in decibels, which is why the floor is needed.
    EXPECT_TRUE(std::isinf(SoundUtility::DecibelConversionUnclamped(0)));
    // The last case leaves both volumes at -80 dB, so they are put back to full.
    settings->SetSEVol(1);
    settings->SetBGMVol(1);
}

}  // namespace
}  // namespace morvella::testing
