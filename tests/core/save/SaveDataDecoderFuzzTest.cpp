/*
 * Feeds damaged save files to the decoder and the loader and checks that each is either read or
 * refused with an error. The damage is done at two levels: on the bytes of the finished file, and
 * on the JSON before it is encrypted, so that it gets past decryption to the record reader. The
 * last test takes the game's own loading path and also checks the copy kept aside. Fixed seeds
 * make a failing round repeatable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "SaveTestSupport.h"
#include "core/save/SaveDataStream.h"
#include "support/Fuzz.h"
#include "support/Harness.h"

// Random bytes, truncations and bit flips of save files, and mutations of the record's JSON
// under the right key, through the decoder. Run under the address and undefined-behaviour
// sanitizers in CI, this is the decoder's fuzz target; a failure prints the seed and round.

namespace morvella::testing {
namespace {

constexpr unsigned kSeed = 0x5a4e17u;

// Puts an entry in each of several nested lists, so that mutations have objects and arrays to
// break. The name ends in a three-byte UTF-8 character, which an edit can split.
PlayerSaveData RichRecord() {
    PlayerSaveData record;
    record.set_initialBoot(false);
    record.set_playerName("Fuzz \xE3\x81\x82");
    record.stageSaveDataList().AddStageSaveData("S1");
    record.stageSaveDataList().GetStageSaveData("S1")->collection().AddCollectionFlag("coin");
    record.clearedCPList().AddFlag("C1");
    record.playingStat().statDataList().AddStatType(StatType::HoopsCleared, 3);
    return record;
}

// Checks the decoder's promise for both outcomes: a refusal gives a reason and leaves the record
// equal to a new one, and a success gives a record that can be written again.
void Decode(const std::string& bytes) {
    PlayerSaveData record;
    std::string error;
    if (!SaveDataStream::TryDecodeFile(engine::AsBytes(bytes), kTestKey, kTestIv, record, error)) {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(SaveDataStream::ToJson(record), SaveDataStream::ToJson(PlayerSaveData()))
            << "untouched on failure";
    } else {
        // Whatever was read writes out again.
        EXPECT_FALSE(SaveDataStream::ToJson(record).empty());
    }
}

TEST(SaveDataDecoderFuzzTest, DamagedFilesNeverCrashTheDecoder) {
    LogCapture quiet;
    std::mt19937 random(kSeed);
    const std::string valid = SaveFileOf(SaveDataStream::ToJson(RichRecord()));
    SCOPED_TRACE("seed " + std::to_string(kSeed));

    for (int round = 0; round < 3000; ++round) {
        // Lengths run from 0 to 399, so empty input can occur.
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        // Every third input starts with the UTF-8 byte order mark, so that random bytes behind a
        // mark are tried as well.
        if (round % 3 == 0) bytes = "\xEF\xBB\xBF" + bytes;
        Decode(bytes);
    }
    // Starts at the empty file and, through the <=, ends with the whole undamaged one.
    for (size_t length = 0; length <= valid.size(); ++length) Decode(valid.substr(0, length));
    for (size_t bit = 0; bit < valid.size() * 8; ++bit) {
        // A fresh copy each time keeps the damage to exactly one bit; bit 13, for instance, is bit
        // 5 of byte 1.
        std::string flipped = valid;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        Decode(flipped);
    }
}

TEST(SaveDataDecoderFuzzTest, MangledRecordsUnderTheRightKeyNeverCrashTheReader) {
    LogCapture quiet;
    std::mt19937 random(kSeed + 1);
    const std::string json = SaveDataStream::ToJson(RichRecord());
    // Besides stray syntax, the pieces hold numbers just past common limits (2^64, one below the
    // smallest 64-bit integer, one above the largest 32-bit one), a number too large for a double,
    // a byte that is never valid UTF-8, and deep nesting.
    const std::string pieces[] = {"{",
                                  "}",
                                  "[",
                                  "]",
                                  ",",
                                  ":",
                                  "\"",
                                  "-",
                                  "1e999",
                                  "18446744073709551616",
                                  "-9223372036854775809",
                                  "2147483648",
                                  "1.5",
                                  "null",
                                  "true",
                                  "\\u0000",
                                  "\xFF",
                                  "\n",
                                  "{\"_datas\":",
                                  "[[[[[[[[[[[[[[[[[[[["};
    for (int round = 0; round < 4000; ++round) {
        std::string mangled = json;
        for (int edit = 1 + static_cast<int>(random() % 4); edit > 0; --edit) {
            // The position may equal the length, which insert and erase accept as the end of the
            // string. Only the overwrite below needs a real character there, hence its check.
            const size_t at = random() % (mangled.size() + 1);
            switch (random() % 3) {
                case 0:
                    mangled.insert(at, pieces[random() % std::size(pieces)]);
                    break;
                case 1:
                    mangled.erase(at, random() % 12);
                    break;
                default:
                    if (at < mangled.size()) mangled[at] = static_cast<char>(random());
                    break;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        Decode(SaveFileOf(mangled, round % 2 == 0));
    }
}

// The record of the test assets, its text and its values mutated, saved to the player's file
// and loaded as the game loads it: each failure is one error naming the file, which is kept
// aside whole.
TEST(SaveDataDecoderFuzzTest, MutatedSavesLoadOrAreKeptAsideWithAnErrorNamingTheFile) {
    SaveSandbox sandbox;
    LogCapture log;
    Mutator mutator(kSeed + 2);
    const nlohmann::json record = nlohmann::json::parse(
        ReadAll(std::filesystem::path(MORVELLA_TEST_ASSETS) / "save" / "DefaultRecord.json"));
    const std::string path = sandbox.playerFile().string();
    int refused = 0;
    for (int round = 0; round < FuzzRounds(400); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Both files go first, so that a copy kept aside can only come from this round.
        std::filesystem::remove(sandbox.playerFile());
        std::filesystem::remove(sandbox.damagedFile());
        // Even rounds change values but still write well-formed JSON, which tests the record
        // reader; odd rounds change the text itself, which may no longer parse.
        const std::string plain = round % 2 == 0 ? mutator.Json(record).dump() : mutator.Text(record.dump());
        const std::string file = SaveFileOf(plain);
        WriteAll(sandbox.playerFile(), file);
        log.Clear();
        // Loading must hand back a record even when the file is refused.
        ASSERT_NE(SaveDataStream::LoadPlayerSaveData(), nullptr);
        const int errors = log.CountAtLeast(engine::LogLevel::Error);
        EXPECT_LE(errors, 1);
        // Some mutations leave a loadable record, and then there is no copy to check.
        if (errors == 0) continue;
        ++refused;
        EXPECT_TRUE(log.Contains(path + " cannot be loaded: "));
        EXPECT_EQ(ReadAll(sandbox.damagedFile()), file);
    }
    // Without this, a run in which no file was refused would pass without having checked the error
    // or the copy.
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace morvella::testing
