/*
 * Checks that BundleArchive writes, opens, reads and limits zip archives as expected, and that
 * AssetBundleManifest accepts only well-formed bundle lists and orders their dependencies.
 * TryWrite supplies the archives for the round trip, while StoredZip assembles the others byte by
 * byte with Put16 and Put32. The refusal tests are tables in which the expected error is a part of
 * the message, and an empty one marks input that opens or parses. Bad names and broken structure
 * are caught by TryOpen, but a wrong checksum shows only once the entry is read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Files.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using engine::BundleArchive;
using engine::Bytes;

Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Zip fields are little-endian, so the low byte goes first: 0x0021 is written as 21 00.
void Put16(Bytes& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 0x04034b50 comes out as the bytes 50 4b 03 04, the "PK" that starts
// a local header.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

/// A zip of stored entries written by hand, so names the writer refuses can be made.
Bytes StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // `out` collects local headers and data, while `central` gathers the directory records that
    // have to follow all of them.
    Bytes out, central;
    for (const auto& entry : entries) {
        const std::string& name = entry.first;
        const std::string& data = entry.second;
        // Taken before the local header is appended, because the directory record must point at
        // the first byte of that header.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        std::uint32_t crc = engine::Crypto::Crc32(engine::AsBytes(data));
        // Local and central headers share their middle fields, so one lambda writes both. The
        // central form adds the "made by" version in front, and the comment length, disk number,
        // attributes and header offset behind the shared part.
        auto header = [&](Bytes& to, bool isCentral) {
            Put32(to, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral) Put16(to, 20);
            Put16(to, 20);
            Put16(to, 0);
            Put16(to, 0);  // stored
            Put16(to, 0);
            // A zip date holds the day in the low five bits and the month in the next four: 0x21
            // is day 1 of month 1. A zero here would mean day 0 of month 0.
            Put16(to, 0x21);
            Put32(to, crc);
            // Stored data is not compressed, so the packed and unpacked sizes are the same number,
            // written twice.
            Put32(to, static_cast<std::uint32_t>(data.size()));
            Put32(to, static_cast<std::uint32_t>(data.size()));
            Put16(to, static_cast<unsigned>(name.size()));
            Put16(to, 0);
            if (isCentral) {
                Put16(to, 0);
                Put16(to, 0);
                Put16(to, 0);
                Put32(to, 0);
                Put32(to, offset);
            }
            to.insert(to.end(), name.begin(), name.end());
        };
        header(out, false);
        out.insert(out.end(), data.begin(), data.end());
        header(central, true);
    }
    // The directory starts where the entries end, so its offset has to be noted before it is
    // appended.
    std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    // The end record: two disk numbers, the entry count for this disk and in total, the
    // directory's size and offset, and an empty comment.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(entries.size()));
    Put16(out, static_cast<unsigned>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

class BundleArchiveTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time apart, and the removal clears
    // what an earlier run with the same id left. The folder is not created here, so TryWrite has
    // to make it.
    BundleArchiveTest() {
        folder = std::filesystem::temp_directory_path() / ("morvella-archive-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    ~BundleArchiveTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(BundleArchiveTest, TheSameEntriesGiveTheSameBytesAndReadBack) {
    std::string error;
    std::vector<std::pair<std::string, Bytes>> entries = {{"scenes/B.json", Text("{\"b\":2}")},
                                                          {"scenes/A.json", Text("{\"a\":1}")}};
    ASSERT_TRUE(BundleArchive::TryWrite(folder / "one", entries, error)) << error;
    // The second archive gets the same entries in the opposite order, and its bytes must still
    // match. The writer therefore cannot depend on the order given, and entries() lists A before B
    // although B was passed first.
    std::reverse(entries.begin(), entries.end());
    ASSERT_TRUE(BundleArchive::TryWrite(folder / "two", entries, error)) << error;
    Bytes one, two;
    ASSERT_TRUE(engine::Files::TryReadBytes(folder / "one", one));
    ASSERT_TRUE(engine::Files::TryReadBytes(folder / "two", two));
    EXPECT_EQ(one, two);

    auto archive = BundleArchive::TryOpen(one, error);
    ASSERT_TRUE(archive) << error;
    EXPECT_EQ(archive->entries(), (std::vector<std::string>{"scenes/A.json", "scenes/B.json"}));
    Bytes read;
    ASSERT_TRUE(archive->TryRead("scenes/B.json", read, error)) << error;
    EXPECT_EQ(engine::ToText(read), "{\"b\":2}");
}

TEST_F(BundleArchiveTest, UnsafeOrDamagedArchivesAreRefusedWhole) {
    Bytes good = StoredZip({{"a/b.json", "{}"}});
    // The whole archive is 116 bytes: 40 for the entry, 54 for its directory record and 22 for the
    // end record. Half of it, 58 bytes, stops inside the directory and has no end record.
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    Bytes flipped = good;
    // A local header has 30 fixed bytes and the name "a/b.json" has 8, so index 38 is the first
    // data byte. The flip turns '{' into 'z', while the headers and the recorded checksum stay as
    // they were.
    flipped[30 + 8] ^= 0x01;  // the stored data of the one entry ("{}" after its name)
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;  // empty: opens, but reading fails
    };
    const Case cases[] = {
        {"climbs out", StoredZip({{"../x", "evil"}}), "unsafe entry path '../x'"},
        {"absolute", StoredZip({{"/etc/x", "evil"}}), "unsafe entry path '/etc/x'"},
        {"inner climb", StoredZip({{"a/../../x", "evil"}}), "unsafe entry path"},
        {"backslash", StoredZip({{"a\\..\\x", "evil"}}), "unsafe entry path"},
        {"twice", StoredZip({{"a", "1"}, {"a", "2"}}), "unreadable archive"},
        {"truncated", truncated, "unreadable archive"},
        {"not a zip", Text("just text"), "unreadable archive"},
        {"crc", flipped, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto archive = BundleArchive::TryOpen(c.bytes, error);
        // An empty string starts with its terminator, so this is true for the cases that TryOpen
        // must refuse.
        if (*c.error) {
            EXPECT_FALSE(archive);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(archive) << error;
        Bytes out;
        EXPECT_FALSE(archive->TryRead("a/b.json", out, error));
        EXPECT_FALSE(archive->TryExtractAll(folder / "x", error));
        // A failed extraction must not leave the bad entry on disk under its final name.
        EXPECT_FALSE(std::filesystem::exists(folder / "x/a/b.json"));
    }
}

TEST_F(BundleArchiveTest, AnOversizedArchiveIsRefused) {
    std::string error;
    // Each entry has 600 bytes and is below both limits by itself. Only the sum of 1200 lies
    // between them, so the limit has to count all entries together.
    Bytes big = StoredZip({{"a", std::string(600, 'x')}, {"b", std::string(600, 'y')}});
    EXPECT_TRUE(BundleArchive::TryOpen(big, error, {.maxUnpackedBytes = 2000}));
    EXPECT_FALSE(BundleArchive::TryOpen(big, error, {.maxUnpackedBytes = 1000}));
    EXPECT_NE(error.find("unpacks to more than 1000 bytes"), std::string::npos) << error;
    // Two entries exceed a limit of one. The size limit is not named here and keeps its default.
    EXPECT_FALSE(BundleArchive::TryOpen(big, error, {.maxEntries = 1}));
}

TEST(AssetBundleManifestTest, RefusesWhatCouldReachAPathOrLoop) {
    const std::string sha(64, 'a');
    // Builds a valid entry unless told otherwise: without a hash argument it uses the first 32
    // characters of the sha256 value. The case that passes 32 'b's breaks this match and is
    // refused as malformed, though its length is right.
    auto entry = [&](const std::string& name, const std::string& deps = "[]", const std::string& hash = "") {
        return "{\"name\":\"" + name + "\",\"hash\":\"" + (hash.empty() ? sha.substr(0, 32) : hash) +
               "\",\"sha256\":\"" + sha + "\",\"size\":1,\"dependencies\":" + deps + "}";
    };
    struct Case {
        std::string json;
        const char* error;
    };
    // The cycle case has a needing b and b needing a. The 'zz' case names a dependency that no
    // bundle in the list provides.
    const Case cases[] = {
        {"{\"bundles\":[" + entry("ok") + "]}", ""},
        {"{\"bundles\":[" + entry("../x") + "]}", "not a plain name"},
        {"{\"bundles\":[" + entry("Upper") + "]}", "not a plain name"},
        {"{\"bundles\":[" + entry(".hidden") + "]}", "not a plain name"},
        {"{\"bundles\":[" + entry("a", "[\"b\"]") + "," + entry("b", "[\"a\"]") + "]}", "cycle"},
        {"{\"bundles\":[" + entry("a", "[\"zz\"]") + "]}", "unknown 'zz'"},
        {"{\"bundles\":[" + entry("a", "[]", std::string(32, 'b')) + "]}", "malformed"},
        {"{\"bundles\":[" + entry("a") + "," + entry("a") + "]}", "twice"},
        {"not json", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        auto manifest = engine::AssetBundleManifest::TryParse(c.json, error);
        // A manifest comes back exactly when no error is expected.
        EXPECT_EQ(manifest != nullptr, !*c.error);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(AssetBundleManifestTest, AllDependenciesComeBeforeWhatNeedsThem) {
    const std::string sha(64, 'c');
    auto entry = [&](const std::string& name, const std::string& deps) {
        return "{\"name\":\"" + name + "\",\"hash\":\"" + sha.substr(0, 32) + "\",\"sha256\":\"" + sha +
               "\",\"size\":1,\"dependencies\":" + deps + "}";
    };
    std::string error;
    auto manifest = engine::AssetBundleManifest::TryParse(
        "{\"bundles\":[" + entry("top", "[\"mid\",\"base\"]") + "," + entry("mid", "[\"base\"]") + "," +
            entry("base", "[]") + "]}",
        error);
    ASSERT_TRUE(manifest) << error;
    // "top" names mid before base, but mid needs base too, so base has to come first. It is listed
    // once although two paths lead to it, and "top" itself is left out.
    EXPECT_EQ(manifest->GetAllDependencies("top"), (std::vector<std::string>{"base", "mid"}));
    EXPECT_TRUE(manifest->GetAllDependencies("base").empty());
}

}  // namespace
}  // namespace morvella::testing
