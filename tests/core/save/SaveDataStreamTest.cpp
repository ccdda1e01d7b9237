/*
 * Drives SaveDataStream through real files: a test builds or spoils a save file, loads or saves
 * through the store's static calls, then checks the record, the captured log and the bytes on
 * disk. Expected files are enciphered and deciphered directly with OpenSSL, so a mistake shared by
 * both directions of the store's own code still shows. The store's cached record, its settings and
 * the asset root are shared by the whole process. Loops that try several files therefore call
 * Forget before each load and install or locate the settings again, and counts are taken after
 * clearing the log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "SaveTestSupport.h"
#include "core/save/SaveDataStream.h"
#include "engine/platform/Files.h"
#include "engine/scene/Asset.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Strips the line ends a text file may finish with, so that the fixture can equal JSON which has
// none.
std::string Fixture(const std::string& name) {
    std::string text = ReadAll(std::filesystem::path(MORVELLA_TEST_ASSETS) / "save" / name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string DefaultJson() {
    return SaveDataStream::ToJson(PlayerSaveData());
}

/// The default record's JSON with `key`'s value replaced by `value` (raw JSON).
std::string WithValue(std::string json, const std::string& key, const std::string& value) {
    // The key has to be present: a failed find returns npos, and adding the needle's size would
    // wrap that to a small, wrong offset.
    const std::string needle = "\"" + key + "\":";
    size_t at = json.find(needle) + needle.size();
    // The old value ends at the first comma or closing brace, so this suits plain numbers but
    // would cut a list, an object or a text with a comma. With {"a":12,"b":0}, key a and value 7,
    // at is 5 and end is 7, which gives {"a":7,"b":0}.
    size_t end = json.find_first_of(",}", at);
    return json.replace(at, end - at, value);
}

// GoogleTest builds a new fixture object for each test, so each one starts with an empty folder
// and no cached record.
class SaveDataStreamTest : public ::testing::Test {
protected:
    // Declared before the log capture, so the store is set up before capturing starts and torn
    // down after it ends.
    SaveSandbox sandbox;
    LogCapture log;
};

TEST_F(SaveDataStreamTest, TheSavedFileIsTheBomAndOneBase64LineOfTheEncipheredCompactJson) {
    // Nothing has been loaded or set yet, so this call has to supply the default record by itself.
    SaveDataStream::SaveCachedData();
    const std::string file = ReadAll(sandbox.playerFile());
    // An ASSERT, because substr(3) below throws on a file shorter than three bytes.
    ASSERT_GE(file.size(), 3u);
    EXPECT_EQ(file.substr(0, 3), "\xEF\xBB\xBF");
    const std::string base64 = file.substr(3);
    // A line break is outside this alphabet too, so wrapped Base64 or a trailing newline fails
    // here.
    EXPECT_EQ(base64.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos)
        << "one Base64 line and nothing after it";
    EXPECT_EQ(base64.size() % 4, 0u) << "padded with '='";

    std::string plain;
    // The stored fixture pins key names, key order and default values; comparing with
    // DefaultJson() would let all three change unnoticed.
    ASSERT_TRUE(OpenSslDecipherBase64(base64, plain));
    EXPECT_EQ(plain, Fixture("DefaultRecord.json"));
}

TEST_F(SaveDataStreamTest, FieldsKeepTheirFileNamesAndEnumsAndLongsAreNumbers) {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_languageCode(LanguageCode::KOR);
    // This odd number needs 60 bits. A double holds 53 and could not keep the final 1, so a writer
    // that passes longs through floating point fails the check below.
    record->set_nextUpdateRequestTime(engine::DateTime::FromTicks(638400000000000001));
    record->stageSaveDataList().AddStageSaveData("S1");
    record->clearedCPList().AddFlag("C1");
    record->playingStat().statDataList().AddStatType(StatType::HoopsCleared, 4);
    const std::string json = SaveDataStream::ToJson(*record);
    // Each part is searched as one piece of text, so it also fixes the order of the keys inside
    // it. The stage entry is cut after its second key, which leaves its later fields open.
    for (const char* part :
         {R"("_languageCode":8)", R"("_nextUpdateRequestTime":638400000000000001)",
          R"("_stageSaveDataList":{"_datas":[{"_id":"S1","_needUpdateScoreNotification":false,)",
          R"("_clearedCPList":{"_flags":[{"id":"C1","isNew":true}]})",
          R"("_playingStat":{"_playCount":0,"_statDataList":{"_list":[{"statType":3,"value":4}]}})"})
        EXPECT_NE(json.find(part), std::string::npos) << part;
}

// One row of the loading table: the bytes to put on disk, the check on the resulting record, and
// the traces expected in the log and the folder.
struct LoadCase {
    const char* name;
    std::function<std::string()> file;  // empty: no file at all
    std::function<void(const PlayerSaveData&)> expect;
    // Compared with the count from Warning up and with the count from Error up, so 1 means one
    // error and no warning beside it, and 0 means a silent load.
    int errors;
    bool damaged;
};

TEST_F(SaveDataStreamTest, LoadingGivesTheRecordOrOneErrorADefaultRecordAndTheKeptOriginal) {
    // Compares the two records through their JSON, so a difference in a written field shows up in
    // the failure text.
    auto isDefault = [](const PlayerSaveData& r) { EXPECT_EQ(SaveDataStream::ToJson(r), DefaultJson()); };
    // The rows fall into two groups. Missing files, missing keys, unknown keys, an absent
    // byte-order mark and extra lines load quietly. Bad Base64, a wrong key, broken JSON or a
    // single value of the wrong kind gives up the whole record: in the last row the well-formed
    // _playerName is dropped together with the bad _chapterIdx.
    const std::vector<LoadCase> cases = {
        {"no file", nullptr, isDefault, 0, false},
        {"no byte-order mark", [] { return SaveFileOf(WithValue(DefaultJson(), "_chapterIdx", "4"), false); },
         [](const PlayerSaveData& r) { EXPECT_EQ(r.chapterIdx(), 4); }, 0, false},
        {"text that is not Base64", [] { return std::string("\xEF\xBB\xBFnot base64 at all!"); }, isDefault,
         1, true},
        {"another key",
         [] { return "\xEF\xBB\xBF" + OpenSslEncipherToBase64(DefaultJson(), "OtherKey01234567", kTestIv); },
         isDefault, 1, true},
        {"a truncated file",
         [] {
             // A whole file is 3 + 4k bytes, so half plus one is 2k + 2. Without the mark that
             // leaves 2k - 1 Base64 characters, an odd number that cannot be a multiple of four.
             std::string f = SaveFileOf(DefaultJson());
             return f.substr(0, f.size() / 2 + 1);
         },
         isDefault, 1, true},
        {"bad JSON", [] { return SaveFileOf(R"({"_initialBoot":false,"_playerID":"sec)"); }, isDefault, 1,
         true},
        {"music and a nested key missing",
         [] {
             // Leaves out _canPlayBGM and most stage fields, to show that a missing key keeps the
             // default at the top level and inside nested objects alike.
             return SaveFileOf(R"({"_initialBoot":false,"_canPlaySFX":false,"_stageSaveDataList":{"_datas":[)"
                               R"({"_id":"S1","_score":700,"_scoreAchievement":{"_newNum":2}}]}})");
         },
         [](const PlayerSaveData& r) {
             EXPECT_FALSE(r.initialBoot());
             EXPECT_TRUE(r.canPlayBGM()) << "music stays on";
             EXPECT_FALSE(r.canPlaySFX());
             // This default is not zero, so the check tells a kept default from a field that was
             // merely cleared.
             EXPECT_EQ(r.stageAdsCountTillNext(), 10);
             // A failed ASSERT returns from this lambda alone, which is enough to protect the
             // access to element 0 below.
             ASSERT_EQ(r.stageSaveDataList().datas().size(), 1u);
             const StageSaveData& s = r.stageSaveDataList().datas()[0];
             EXPECT_EQ(s.score(), 700);
             EXPECT_EQ(s.playCount(), 0);
             EXPECT_EQ(s.scoreAchievement().newNum(), 2);
             EXPECT_EQ(s.scoreAchievement().num(), 0) << "a nested missing key keeps its default";
         },
         0, false},
        {"unknown keys",
         [] { return SaveFileOf(R"({"_chapterIdx":3,"_future":{"a":[1,2]},"_adsStat":{"_newCounter":5}})"); },
         [](const PlayerSaveData& r) { EXPECT_EQ(r.chapterIdx(), 3); }, 0, false},
        {"a second line",
         [] {
             // The second line is not valid JSON, so this loads only if parsing stops at the end
             // of the first line.
             return SaveFileOf(R"({"_chapterIdx":5})"
                               "\n"
                               R"({"_chapterIdx":9} and more)");
         },
         [](const PlayerSaveData& r) { EXPECT_EQ(r.chapterIdx(), 5); }, 0, false},
        {"a value of the wrong kind",
         [] { return SaveFileOf(R"({"_chapterIdx":"five","_playerName":"kept?"})"); }, isDefault, 1, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the load below would return the previous row's cached record and not read
        // the file. It drops the settings as well, so they are installed again next.
        SaveDataStream::Forget();
        SaveDataStream::set_settings(std::make_shared<SaveDataStreamSettings>([] {
            SaveDataStreamSettings s;
            s.set_key(kTestKey);
            s.set_iv(kTestIv);
            return s;
        }()));
        // Both files may remain from the row before; a leftover damaged copy would spoil the
        // existence check.
        std::filesystem::remove(sandbox.playerFile());
        std::filesystem::remove(sandbox.damagedFile());
        std::string original;
        // The nullptr of the first row makes an empty std::function, which tests false, so no file
        // is written.
        if (c.file) {
            original = c.file();
            WriteAll(sandbox.playerFile(), original);
        }
        // Limits the counts below to what this one load logs.
        log.Clear();
        auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        ASSERT_NE(record, nullptr);
        c.expect(*record);
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), c.errors);
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), c.errors);
        if (c.errors > 0) {
            EXPECT_TRUE(log.Contains("kept as player.damaged"));
        }
        EXPECT_EQ(std::filesystem::exists(sandbox.damagedFile()), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(ReadAll(sandbox.damagedFile()), original) << "the original bytes";
            // After a damaged load the store may write again: the default record goes to the
            // player file, while the kept copy must stay byte for byte the same.
            SaveDataStream::SaveCachedData();
            EXPECT_EQ(ReadAll(sandbox.damagedFile()), original) << "the next save replaces only the file";
            EXPECT_NE(ReadAll(sandbox.playerFile()), original);
        }
    }
}

TEST_F(SaveDataStreamTest, AnOlderDamagedCopyIsReplaced) {
    WriteAll(sandbox.damagedFile(), "older");
    // Four characters have a valid Base64 length, but '@' is not in the alphabet, so the load
    // fails on the content.
    WriteAll(sandbox.playerFile(), "\xEF\xBB\xBF@@@@");
    SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_EQ(ReadAll(sandbox.damagedFile()), "\xEF\xBB\xBF@@@@");
}

TEST_F(SaveDataStreamTest, InvalidUtf8InATextSavesAndReloadsAsReplacementCharacters) {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    // 0xFF cannot occur in UTF-8, and 0xC3 opens a two-byte character that the end of the text
    // cuts off. Each comes back as U+FFFD, the bytes EF BF BD, while the letters around them
    // survive.
    record->set_playerName(
        "Al\xFF"
        "x\xC3");
    log.Clear();
    SaveDataStream::SaveCachedData();
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
    auto reloaded = SaveDataStream::LoadPlayerSaveData();
    EXPECT_EQ(reloaded->playerName(), "Al\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST_F(SaveDataStreamTest, AnInterruptedWriteLeavesTheOldFileWholeAndTheRecordInMemory) {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_chapterIdx(1);
    SaveDataStream::SaveCachedData();
    const std::string before = ReadAll(sandbox.playerFile());

    record->set_chapterIdx(2);
    // The switch is static and would break later saves, so it is turned off again right after the
    // one save it is meant for.
    engine::Files::SetInterruptBeforeRenameForTesting(true);
    SaveDataStream::SaveCachedData();
    engine::Files::SetInterruptBeforeRenameForTesting(false);
    EXPECT_EQ(ReadAll(sandbox.playerFile()), before);
    // The two calls differ on purpose: this one returns the cached record with 2, while
    // LoadPlayerSaveData reads the file again and finds 1.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->chapterIdx(), 2);
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 1);
}

TEST_F(SaveDataStreamTest, ASaveThatCannotBeReadIsNeverWrittenOverAndTheGameRunsInMemory) {
    // The 6 differs from the default and from the 1 set later, so an overwrite with either record
    // would show in the bytes.
    const std::string original = SaveFileOf(WithValue(DefaultJson(), "_chapterIdx", "6"));
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no read permission",
         [&] {
             WriteAll(sandbox.playerFile(), original);
             std::filesystem::permissions(sandbox.playerFile(), std::filesystem::perms::none);
         }},
        {"a folder in its place",
         [&] { std::filesystem::create_directories(sandbox.playerFile() / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier case leaves an entry at this path, and it may be a folder with content,
        // which plain remove refuses to delete.
        std::filesystem::remove_all(sandbox.playerFile());
        c.make();
        SaveDataStream::Forget();
        auto settings = std::make_shared<SaveDataStreamSettings>();
        settings->set_key(kTestKey);
        settings->set_iv(kTestIv);
        SaveDataStream::set_settings(settings);
        log.Clear();
        {
            // Root is not held back by file permissions, so a process started as root becomes a
            // plain user inside these braces. The closing brace gives the id back before the
            // checks that follow.
            AsPlainUser user(sandbox.folder());
            if (!user.ok())
                GTEST_SKIP() << "cannot take on an unprivileged user's id, so permissions do not bind";
            auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
            EXPECT_EQ(SaveDataStream::ToJson(*record), DefaultJson());
            record->set_chapterIdx(1);
            // Two different ways of saving, and both must leave the path alone. Neither may log
            // another error, since the count below covers the load and both saves.
            SaveDataStream::SaveCachedData();
            SaveDataStream::SavePlayerSaveData(record, true);
            EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->chapterIdx(), 1)
                << "the game runs on in memory";
        }
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 1) << "said once";
        EXPECT_TRUE(log.Contains("cannot be read"));
        EXPECT_TRUE(log.Contains("it is left as it is and the game runs on a record in memory"));
        EXPECT_FALSE(log.Contains("new record"));
        // An unreadable file is not treated as a damaged one, so no copy of it is made.
        EXPECT_FALSE(std::filesystem::exists(sandbox.damagedFile()));
        if (std::filesystem::is_directory(sandbox.playerFile()))
            EXPECT_TRUE(std::filesystem::is_directory(sandbox.playerFile() / "inside"));
        else
            EXPECT_EQ(ReadAll(sandbox.playerFile()), original) << "the file is as it was";
    }
}

TEST_F(SaveDataStreamTest, AFolderThatTurnsReadOnlyKeepsTheOldFileWholeAndSaysSo) {
    // Lives for the whole test. When run as root it also makes the plain user the owner of the
    // folder, so the owner bits set below bind this process and it may change them back.
    AsPlainUser user(sandbox.folder());
    if (!user.ok()) GTEST_SKIP() << "cannot take on an unprivileged user's id, so permissions do not bind";
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_chapterIdx(1);
    SaveDataStream::SaveCachedData();
    const std::string before = ReadAll(sandbox.playerFile());

    namespace fs = std::filesystem;
    // Read and search without write: the saved file can still be opened, but no entry can be
    // created, renamed or removed in the folder.
    fs::permissions(sandbox.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    record->set_chapterIdx(2);
    log.Clear();
    SaveDataStream::SaveCachedData();
    // Write permission has to return before the sandbox deletes the folder, and it is restored
    // ahead of the checks so that a failure cannot skip it.
    fs::permissions(sandbox.folder(), fs::perms::owner_all);

    EXPECT_EQ(ReadAll(sandbox.playerFile()), before);
    // One error gives the cause of the failed write, the other says that the game was not saved.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("cannot write " + sandbox.playerFile().string()));
    EXPECT_TRUE(log.Contains("the game could not be saved"));
    // The attempt must not leave its temporary file behind.
    EXPECT_FALSE(fs::exists(sandbox.folder() / ".player.tmp"));
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->chapterIdx(), 2);
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 1);
}

TEST_F(SaveDataStreamTest, TheLoadErrorNamesTheKeysOfMalformedValues) {
    WriteAll(sandbox.playerFile(),
             SaveFileOf(R"({"_chapterIdx":"five","_languageCode":99,"_playerName":"kept?",)"
                        R"("_playingStat":{"_statDataList":{"_list":[{"statType":99,"value":1}]}}})"));
    SaveDataStream::TryGetOrLoadPlayerSaveData();
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 1);
    // The third bad value is statType, two levels down, yet the message gives the top-level key
    // that holds it. The well-formed value 1 beside it is not counted.
    EXPECT_TRUE(log.Contains("holds 3 malformed value(s) (_chapterIdx, _languageCode, _playingStat)"));
    // The message may give key names, but not the player's own text from the file.
    EXPECT_FALSE(log.Contains("kept?"));
}

TEST_F(SaveDataStreamTest, EnumerationValuesOutsideTheirListDoNotLoad) {
    const std::string json = DefaultJson();
    // Numbers just outside or far from the listed values, at the top level and inside a nested
    // list.
    const std::string cases[] = {
        WithValue(json, "_languageCode", "99"),
        WithValue(json, "_languageCode", "-1"),
        WithValue(json, "_version", "7"),
        R"({"_playingStat":{"_statDataList":{"_list":[{"statType":14,"value":1}]}}})",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        PlayerSaveData record;
        // A marker: a failed decode must leave the caller's record as it was, not half filled or
        // reset.
        record.set_chapterIdx(5);
        std::string error;
        EXPECT_FALSE(
            SaveDataStream::TryDecodeFile(engine::AsBytes(SaveFileOf(c)), kTestKey, kTestIv, record, error));
        EXPECT_NE(error.find("holds 1 malformed value(s)"), std::string::npos) << error;
        EXPECT_EQ(record.chapterIdx(), 5) << "untouched";
    }
    // The counterpart: 10 is put in by the same replacement and loads, so the refusals above come
    // from the numbers and not from the way the JSON was edited.
    PlayerSaveData record;
    std::string error;
    ASSERT_TRUE(
        SaveDataStream::TryDecodeFile(engine::AsBytes(SaveFileOf(WithValue(json, "_languageCode", "10"))),
                                      kTestKey, kTestIv, record, error))
        << error;
    EXPECT_EQ(record.languageCode(), LanguageCode::HANT);
}

TEST_F(SaveDataStreamTest, TheFileIsOwnerReadWriteOnly) {
    SaveDataStream::SaveCachedData();
    struct stat info {};
    ASSERT_EQ(::stat(sandbox.playerFile().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0600 is read (0400) plus write
    // (0200) for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SaveDataStreamTest, AFailedWriteIsLoggedAndChangesNothingElse) {
    auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
    record->set_chapterIdx(7);
    // The folder appears after the record was loaded, so the store has no reason yet to hold back
    // and really tries to write. That gives two errors here, unlike a path that was already
    // unreadable at load.
    std::filesystem::create_directories(sandbox.playerFile());  // a folder where the file should be
    SaveDataStream::SaveCachedData();
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 2)
        << "why the write failed, and that the game is not saved";
    EXPECT_TRUE(log.Contains("the game could not be saved"));
    // Compares shared pointers, so the very same object must still be cached, not an equal copy.
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData(), record);
    EXPECT_EQ(record->chapterIdx(), 7);
}

TEST_F(SaveDataStreamTest, NullTargetsAreIgnoredAndOverridingMakesTheTargetTheCachedRecord) {
    // Passes true for overriding, so a null target must be turned away before it could replace the
    // cached record or create a file.
    SaveDataStream::SavePlayerSaveData(nullptr, true);
    EXPECT_FALSE(std::filesystem::exists(sandbox.playerFile()));
    auto other = std::make_shared<PlayerSaveData>();
    other->set_chapterIdx(3);
    SaveDataStream::SavePlayerSaveData(other, false);
    // Compares pointers: the cached record may hold equal values, but it must not be the object
    // passed without overriding.
    EXPECT_NE(SaveDataStream::TryGetOrLoadPlayerSaveData(), other);
    SaveDataStream::SavePlayerSaveData(other, true);
    EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData(), other);
    EXPECT_EQ(SaveDataStream::LoadPlayerSaveData()->chapterIdx(), 3);
}

// Unlike the fixture above, this one lets the store find its key in an asset file, under an asset
// root inside the sandbox that a test can fill or leave empty.
class SaveKeyAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = sandbox.folder() / "assets";
        std::filesystem::create_directories(assets / "settings/save");
        engine::Assets::SetRoot(assets.string());
        // The sandbox has already installed the test key; without this call the store would keep
        // it and not look at the asset.
        SaveDataStream::Forget();  // the settings are read from the asset
    }
    // The asset root is static, so it is put back for the tests that follow. TearDown runs before
    // the members are destroyed, while the sandbox folder still exists.
    void TearDown() override { engine::Assets::SetRoot(MORVELLA_TEST_ASSETS); }
    SaveSandbox sandbox;
    LogCapture log;
    std::filesystem::path assets;
};

TEST_F(SaveKeyAssetTest, AMissingOrMalformedKeyAssetGivesOneErrorAndLeavesTheFileUntouched) {
    // The key ending in '!' has 16 characters and differs from the working test key in the last
    // one alone, so its length is not what makes it fail. The remaining rows cover no asset, a
    // short key, a number for a key and text that is not JSON.
    const char* assetsByCase[] = {
        nullptr,
        R"({"type": "SaveDataStreamSettings", "_key": "short", "_iv": "TestIv0123456789"})",
        R"({"type": "SaveDataStreamSettings", "_key": "TestKey01234567!", "_iv": "TestIv0123456789"})",
        R"({"_key": 12})",
        "not json",
    };
    // A good save under the test key: the fault lies in the key asset alone, so the file must
    // survive.
    const std::string original = SaveFileOf(WithValue(DefaultJson(), "_chapterIdx", "6"));
    for (const char* asset : assetsByCase) {
        SCOPED_TRACE(asset ? asset : "(no asset)");
        SaveDataStream::Forget();
        // Clears the asset of the previous row, which the row without an asset depends on.
        std::filesystem::remove(assets / "settings/save/SaveDataStreamSettings.json");
        if (asset) WriteAll(assets / "settings/save/SaveDataStreamSettings.json", asset);
        WriteAll(sandbox.playerFile(), original);
        log.Clear();

        auto record = SaveDataStream::TryGetOrLoadPlayerSaveData();
        EXPECT_EQ(SaveDataStream::ToJson(*record), DefaultJson());
        record->set_chapterIdx(1);
        SaveDataStream::SaveCachedData();
        // The second save shows that the error is not repeated: one message covers the load and
        // both saves.
        SaveDataStream::SaveCachedData();
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 1);
        EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 1);
        // Some of the rejected assets contain this text, so the error must not quote the key it
        // refuses.
        EXPECT_FALSE(log.Contains("TestKey"));
        EXPECT_EQ(ReadAll(sandbox.playerFile()), original);
        EXPECT_FALSE(std::filesystem::exists(sandbox.damagedFile())) << "not counted as damaged";
        EXPECT_EQ(SaveDataStream::TryGetOrLoadPlayerSaveData()->chapterIdx(), 1)
            << "the game runs on in memory";
    }
}

TEST_F(SaveKeyAssetTest, TheGameContentHoldsAValidKeyAsset) {
    // Must come before settings() is called, because the settings are read from the asset root in
    // force at that time. TearDown sets the root back.
    engine::Assets::SetRoot(MORVELLA_GAME_ASSETS);
    auto settings = SaveDataStream::settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsValid());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace morvella::testing
