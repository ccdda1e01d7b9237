// Bundles from outside: damaged or lying bundles, manifests and reports from a folder, and
// the whole loader over a TLS server.

#include <thread>

#include "engine/platform/AssetBundleManifest.h"
#include "engine/platform/AssetBundleRequest.h"
#include "engine/platform/BundleArchive.h"
#include "engine/platform/WebService.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "startup/bundles/ABOperations.h"
#include "startup/bundles/AssetBundleReportList.h"
#include "startup/bundles/BundleTestSupport.h"
#include "support/TestCertificates.h"
#include "support/TestServer.h"

namespace morvella::testing {
namespace {

using ABL::AssetBundleLoader;
using ABL::LoadingStatus;
using ABL::LoadOperationStatus;
using test::TestCertificates;
using test::TestServer;
namespace fs = std::filesystem;

/// Rewrites the manifest bundle so that bundle `name` carries the digest of `bytes`.
void Vouch(const fs::path& folder, const std::string& name, const engine::Bytes& bytes) {
    std::string text;
    engine::Bytes manifestBundle;
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling lambda and
    // the test carry on with whatever is on disk.
    ASSERT_TRUE(engine::Files::TryReadBytes(folder / "Linux", manifestBundle));
    std::string error;
    auto archive = engine::BundleArchive::TryOpen(manifestBundle, error);
    ASSERT_TRUE(archive) << error;
    engine::Bytes manifestBytes;
    ASSERT_TRUE(archive->TryRead("assetbundlemanifest", manifestBytes, error));
    auto manifest = engine::AssetBundleManifest::TryParse(engine::ToText(manifestBytes), error);
    ASSERT_TRUE(manifest) << error;
    auto entries = manifest->entries();
    // Only the entry with this name is changed; order, sizes and dependencies stay as packed. A
    // name that matches nothing still gets the manifest bundle written back, with its digests
    // unchanged.
    for (auto& entry : entries)
        if (entry.name == name) {
            // Both fields have to move together: the hash is the first 32 of the 64 hex digits of
            // the SHA-256, and the cache tests below look bundles up by that hash.
            entry.sha256 = engine::Crypto::Sha256Hex(bytes);
            entry.hash = entry.sha256.substr(0, 32);
        }
    std::string json = engine::AssetBundleManifest(entries).ToJson().dump();
    ASSERT_TRUE(engine::BundleArchive::TryWrite(
        folder / "Linux", {{"assetbundlemanifest", engine::Bytes(json.begin(), json.end())}}, error));
}

class AssetBundleInputTest : public BundleTest {};

// Each case packs a fresh set, spoils one thing about bundle "c" and loads it. Initialisation has
// to succeed every time, so the failure belongs to the bundle load and not to the manifest or the
// report.
TEST_F(AssetBundleInputTest, BadBundlesFailWithTheCheckNamedAndNothingMounted) {
    struct Case {
        const char* what;
        std::function<void(AssetBundleInputTest&)> spoil;
        const char* error;
        // The CRC case sets this; the other rows leave it out and get false.
        bool enableCaching = false;
    };
    const Case cases[] = {
        {"a flipped byte",
         [](AssetBundleInputTest& t) {
             std::string bytes = ReadFile(t.file("c"));
             // Exclusive-or with a one-bit mask is sure to change the byte, and the length stays
             // the same, so a check of the size alone would not notice.
             bytes[bytes.size() / 2] ^= 0x20;
             WriteFile(t.file("c"), bytes);
         },
         "SHA-256 check failed for bundle 'c'"},
        {"truncation",
         [](AssetBundleInputTest& t) {
             std::string bytes = ReadFile(t.file("c"));
             WriteFile(t.file("c"), bytes.substr(0, bytes.size() - 10));
         },
         "SHA-256 check failed for bundle 'c'"},
        {"a truncated archive the manifest vouches for",
         [](AssetBundleInputTest& t) {
             // The first 40 bytes are kept and the manifest is then given their digest. The digest
             // check therefore passes, and the archive reader has to be the one that refuses the
             // bundle.
             std::string bytes = ReadFile(t.file("c")).substr(0, 40);
             WriteFile(t.file("c"), bytes);
             Vouch(t.bundles() / "Linux", "c", engine::Bytes(bytes.begin(), bytes.end()));
         },
         "unreadable archive"},
        {"a wrong digest",
         [](AssetBundleInputTest& t) {
             // The reverse of the first case: the bundle is intact, and the manifest holds the
             // digest of three unrelated bytes. The outcome must be the same message.
             Vouch(t.bundles() / "Linux", "c", engine::Bytes{1, 2, 3});
         },
         "SHA-256 check failed for bundle 'c'"},
        {"a CRC mismatch",
         [](AssetBundleInputTest& t) {
             std::string report = ReadFile(t.file("Report"));
             std::string error;
             auto list = ABL::AssetBundleReportList::TryParse(report, error);
             // Flipping the lowest bit guarantees a CRC other than the packed one. The bundle and
             // the manifest still agree, so the digest check has nothing to report and the CRC
             // check must catch it.
             for (auto& row : list->list)
                 if (row.assetBundleName == "c") row.crc ^= 1;
             WriteFile(t.file("Report"), list->ToJson());
         },
         "CRC check failed for bundle 'c'", true},
        {"an entry ../x",
         [](AssetBundleInputTest& t) {
             // The writer refuses such a name, so the entry is renamed in place ("scenes/Held.json" has 16 characters).
             std::string bytes = ReadFile(t.file("c"));
             // Both names have 16 characters, so no length or offset in the archive shifts. The
             // loop replaces each occurrence of the name, and it ends because the replacement does
             // not contain the text searched for.
             for (size_t at = bytes.find("scenes/Held.json"); at != std::string::npos;
                  at = bytes.find("scenes/Held.json", at))
                 bytes.replace(at, 16, "../../Held.json.");
             WriteFile(t.file("c"), bytes);
             // Without the new digest the load would stop at the SHA-256 check and never reach the
             // check of entry paths.
             Vouch(t.bundles() / "Linux", "c", engine::Bytes(bytes.begin(), bytes.end()));
         },
         "unsafe entry path '../../Held.json.'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pack();
        c.spoil(*this);
        // This has to come before Initialize(): the loader refuses to enable caching once it is
        // initialised.
        if (c.enableCaching) AssetBundleLoader::EnableCaching();
        AddLoader(bundles().string());
        ASSERT_TRUE(Initialize());
        harness.ExpectErrors("Failed loading bundle c");
        // Drops what initialisation logged, so that the search for the case's message below sees
        // only lines from this load.
        harness.log().Clear();
        std::shared_ptr<ABL::ABLoadOperation> op;
        ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, false, false));
        ASSERT_TRUE(Settled());
        // The networking status also covers files read from a folder, and damaged content as well
        // as failed transfers. The exact check that failed is told only by the error text.
        EXPECT_EQ(op->status(), LoadOperationStatus::NetworkingErrorOccurred);
        EXPECT_NE(op->error().find(c.error), std::string::npos) << op->error();
        EXPECT_TRUE(harness.log().Contains(c.error));
        EXPECT_EQ(AssetBundleLoader::CheckAssetBundleStatus("c", false), LoadingStatus::ErrorOccured);
        EXPECT_FALSE(engine::Assets::IsMounted("c"));
        EXPECT_FALSE(engine::Assets::Exists("scenes/Held"));
        // The loader's state is static and outlives the iteration. Releasing clears the error
        // status of "c" and the initialised state, so the next case can initialise again; caching
        // is switched off for the same reason.
        AssetBundleLoader::ReleaseAllLoadedAssetBundles();
        AssetBundleLoader::DisableCaching();
    }
}

// Here the damage is to what Initialize() itself reads, so the call must return false and the log
// must hold the line that names the cause.
TEST_F(AssetBundleInputTest, ABadManifestOrReportFailsTheInitialisation) {
    struct Case {
        const char* what;
        std::function<void(AssetBundleInputTest&)> spoil;
        const char* line;
    };
    const Case cases[] = {
        {"a bad name",
         [](AssetBundleInputTest& t) {
             // Everything but the name is well formed, with a hash of 32 hex digits and a SHA-256
             // of 64, so the refusal can only be due to "../evil".
             std::string json = R"({"bundles":[{"name":"../evil","hash":")" + std::string(32, 'a') +
                                R"(","sha256":")" + std::string(64, 'a') +
                                R"(","size":1,"dependencies":[]}]})";
             std::string error;
             ASSERT_TRUE(engine::BundleArchive::TryWrite(
                 t.file("Linux"), {{"assetbundlemanifest", engine::Bytes(json.begin(), json.end())}}, error));
         },
         "not a plain name"},
        {"an unparsable report", [](AssetBundleInputTest& t) { WriteFile(t.file("Report"), "{ not json"); },
         "Failed reading asset bundle report: the report is not a JSON object"},
        {"a report naming a path",
         [](AssetBundleInputTest& t) {
             WriteFile(
                 t.file("Report"),
                 R"({"totalSize":1,"timestamp":1,"list":[{"assetBundleName":"../x","crc":1,"size":1}]})");
         },
         "not a plain name"},
        {"a missing report", [](AssetBundleInputTest& t) { fs::remove(t.file("Report")); },
         "A network error occured. : "},
        {"a manifest bundle without its manifest",
         [](AssetBundleInputTest& t) {
             std::string error;
             // The archive is valid and opens, but holds only an entry called "other". The loader
             // logs whether it found the manifest, and the line ends in True when initialisation
             // succeeds.
             ASSERT_TRUE(engine::BundleArchive::TryWrite(t.file("Linux"),
                                                         {{"other", engine::Bytes{'{', '}'}}}, error));
         },
         "assetbundlemanifest : False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pack();
        c.spoil(*this);
        // Expected errors are registered before Initialize(), which is where they are logged. The
        // two general patterns allow for the loader's follow-up lines after the one that names the
        // cause.
        harness.ExpectErrors(c.line);
        harness.ExpectErrors("Failed loading");
        harness.ExpectErrors("[ABL]");
        harness.log().Clear();
        AddLoader(bundles().string());
        EXPECT_FALSE(Initialize());
        EXPECT_TRUE(harness.log().Contains(c.line));
        // A failed initialisation is released too, so that nothing it recorded reaches the next
        // case.
        AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    }
}

TEST_F(AssetBundleInputTest, ARootThatIsNeitherHttpsNorAFolderIsRefused) {
    harness.ExpectErrors("Refused asset bundle root");
    for (const char* root :
         {"http://127.0.0.1:9/bundles", "ftp://example.invalid/", "jar:file:///x!/assets/"}) {
        SCOPED_TRACE(root);
        // Without this the refusal logged for the first root would satisfy the check for the later
        // ones.
        harness.log().Clear();
        AddLoader(root);
        EXPECT_FALSE(Initialize());
        EXPECT_TRUE(harness.log().Contains("Refused asset bundle root"));
    }
}

TEST_F(AssetBundleInputTest, OperationsEdgeCases) {
    ABL::ABDownloadOperation empty("x", "");
    EXPECT_TRUE(empty.isDone()) << "done before its first poll";
    EXPECT_EQ(empty.status(), LoadOperationStatus::InvalidArgumentsErrorOccurred);

    // A group's progress is the mean of its members', a done one counting 1 and an empty entry nothing.
    struct Stub final : ABL::ABLoadOperation {
        // The stub sets the base class fields directly and never advances, which holds the group
        // at a known mix of done and unfinished members. Its Update() returns true while work
        // remains, the opposite sense of isDone().
        Stub(bool done, float progress) : ABLoadOperation("s", "s") {
            _isDone = done;
            _progress = progress;
        }
        bool Update() override { return !_isDone; }
    };
    ABL::SyncOperation<ABL::ABLoadOperation> group({std::make_shared<Stub>(true, 0),
                                                    std::make_shared<Stub>(false, 0.5f), nullptr,
                                                    std::make_shared<Stub>(false, 0.1f)});
    EXPECT_FALSE(group.IsDoneAll());
    // The done stub has a progress of 0 but counts as 1. The null entry adds nothing to the sum
    // yet is still counted in the divisor: 1.6 / 4 = 0.4, not 1.6 / 3.
    EXPECT_FLOAT_EQ(group.progress(), (1 + 0.5f + 0.1f) / 4);
    EXPECT_EQ(group.GetStatus(), LoadOperationStatus::LoadingErrorOccured);
    // A group with no members is done and successful from the start. A bundle without dependencies
    // relies on this, as its dependency group is empty.
    ABL::SyncOperation<ABL::ABLoadOperation> none;
    EXPECT_TRUE(none.IsDoneAll());
    EXPECT_EQ(none.GetStatus(), LoadOperationStatus::Successed);
}

/// The packed bundles over https from the test authority's server, replies delayed by `delay`.
class AssetBundleServerTest : public BundleTest {
protected:
    // The certificate authority is set on the shared web service, and the routes are registered
    // before the server starts. The handlers capture this fixture and read its fields at request
    // time, so a test can change the server's behaviour between loads.
    AssetBundleServerTest() : server(TestCertificates::Shared()) {
        engine::WebService::Main().SetCaFile(TestCertificates::Shared().caFile());
        // The pattern takes a single run of letters and underscores, such as "Linux", "c" or
        // "Report", which is then used as a file name in the packed folder.
        server.Get(R"(/bundles/Linux/([a-zA-Z_]+))",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::this_thread::sleep_for(delay);
                       std::string name = request.matches[1];
                       if (missing == name) {
                           response.status = 404;
                           return;
                       }
                       // The file is read afresh for each request, so a later Pack() is served
                       // without restarting the server. An empty read is answered as not found.
                       std::string body = ReadFile(file(name));
                       if (body.empty()) {
                           response.status = 404;
                           return;
                       }
                       // The body is cut before it is handed over, so the reply's length matches
                       // what is sent. HTTP sees a complete reply, and only the digest check can
                       // tell that half is gone.
                       if (truncate == name) body.resize(body.size() / 2);
                       response.set_content(body, "application/octet-stream");
                   });
        // Sends the client from https to plain http on the same port. The redirect target itself
        // would be a valid bundle path, so the scheme is the reason to refuse it.
        server.Get("/redirect/Linux/Linux", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("http://127.0.0.1:" + std::to_string(server.port()) +
                                  "/bundles/Linux/Linux");
        });
        server.Start();
    }
    // Undoes the constructor's setting on the shared web service; otherwise later tests would go
    // on accepting the test authority.
    ~AssetBundleServerTest() override { engine::WebService::Main().SetCaFile({}); }
    std::string root() const { return server.url("/bundles/"); }
    // Counts exact paths over the whole life of the fixture, including requests answered with 404.
    // The tests therefore compare running totals, not requests per load.
    int RequestsFor(const std::string& name) const {
        int count = 0;
        for (const auto& request : server.requests())
            if (request.path == "/bundles/Linux/" + name) ++count;
        return count;
    }
    bool LoadAll(int frames = 200) {
        ABL::SyncOperation<ABL::ABLoadOperation> group;
        if (!AssetBundleLoader::TryLoadAllAssetBundles(group)) return false;
        // The verdict rests on the group's status, not on whether the frame limit ran out, so the
        // result of StepUntil is not used.
        StepUntil([&] { return group.IsDoneAll(); }, frames);
        return group.GetStatus() == LoadOperationStatus::Successed;
    }

    TestServer server;
    std::chrono::milliseconds delay{0};
    std::string missing;
    std::string truncate;
};

TEST_F(AssetBundleServerTest, LoadsAllThenASecondRunComesFromTheCache) {
    Pack();
    AddLoader(root());
    ASSERT_TRUE(Initialize(200));
    ASSERT_TRUE(LoadAll());
    // Bundles "a", "b" and "c", plus the manifest bundle "Linux", which has a status record of its
    // own.
    EXPECT_EQ(AssetBundleLoader::GetCountWithAssetBundleStatus(LoadingStatus::LoadedWithSuccessed), 4);
    EXPECT_EQ(RequestsFor("c"), 1);
    EXPECT_TRUE(
        engine::AssetBundleCache::IsCached("c", AssetBundleLoader::manifest()->GetAssetBundleHash("c")));
    fs::perms perms = fs::status(engine::AssetBundleCache::FileOf(
                                     "c", AssetBundleLoader::manifest()->GetAssetBundleHash("c")))
                          .permissions();
    // The mask keeps just the group and other bits, so any access for them fails the test while
    // the owner's bits are left unchecked.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << "owner-only";

    // Releasing drops the loader's records and manifest but leaves the cache files, which is what
    // lets the second run load "c" without a request.
    AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    ASSERT_TRUE(Initialize(200));
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(RequestsFor("c"), 1) << "a cached copy of that hash is used, sending nothing";
    EXPECT_EQ(RequestsFor("Linux"), 2) << "the manifest is plain, fetched each time";

    // A new version of "c" has a new hash: fetched again.
    WriteFile(source / "scenes/Held.json", R"({"objects": [{"name": "Held2"}]})");
    Pack();
    AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    ASSERT_TRUE(Initialize(200));
    ASSERT_TRUE(LoadAll());
    // One request for the old version and one for the new. "b" did not change, keeps its hash and
    // stays at one.
    EXPECT_EQ(RequestsFor("c"), 2);
    EXPECT_EQ(RequestsFor("b"), 1);
    // The superseded copy of "c" is the one stale version; "a" and "b" have a single version each.
    EXPECT_EQ(AssetBundleLoader::ClearOtherCachedVersions(), 1);
}

TEST_F(AssetBundleServerTest, ADamagedCachedCopyIsDeletedAndFetchedAgain) {
    Pack();
    AddLoader(root());
    ASSERT_TRUE(Initialize(200));
    ASSERT_TRUE(LoadAll());
    // The path is worked out before the release, because it needs the manifest, and the release
    // drops that.
    const fs::path cached =
        engine::AssetBundleCache::FileOf("c", AssetBundleLoader::manifest()->GetAssetBundleHash("c"));
    // The manifest is unchanged, so the hash still leads to this file. The loader finds the copy,
    // fails it on its content and goes back to the server.
    WriteFile(cached, "damaged");
    AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    ASSERT_TRUE(Initialize(200));
    ASSERT_TRUE(LoadAll());
    EXPECT_EQ(RequestsFor("c"), 2);
    EXPECT_NE(ReadFile(cached), "damaged");
    EXPECT_TRUE(harness.log().Contains("cached bundle c failed its check and is deleted"));
}

TEST_F(AssetBundleServerTest, RepliesDelayedOverFramesStillLoad) {
    Pack();
    // Set before Initialize(), so the manifest and the report are held back as well; hence the
    // higher frame limits.
    delay = std::chrono::milliseconds(150);
    AddLoader(root());
    ASSERT_TRUE(Initialize(400));
    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, false, false));
    // One frame is far shorter than the reply takes, so the operation must still be pending, which
    // shows that loading does not block the frame.
    harness.Step(1);
    EXPECT_FALSE(op->isDone());
    ASSERT_TRUE(Settled(400));
    EXPECT_EQ(op->status(), LoadOperationStatus::Successed);
}

TEST_F(AssetBundleServerTest, DisposingARunningDownloadEndsItInProgress) {
    Pack();
    AddLoader(root());
    ASSERT_TRUE(Initialize(200));
    // Set after Initialize(), so that only the reply for "c" is slow and the download is sure to
    // be running when it is disposed.
    delay = std::chrono::milliseconds(300);
    std::shared_ptr<ABL::ABLoadOperation> op;
    ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, false, false));
    op->Dispose();
    EXPECT_TRUE(op->isDone());
    // A disposed operation is done but keeps the status it had. Code that waits on isDone() must
    // therefore check the status too before it uses the result.
    EXPECT_EQ(op->status(), LoadOperationStatus::InProgress);
    // The request has to leave the web service at once, without waiting out the delayed reply.
    EXPECT_EQ(engine::WebService::Main().activeCount(), 0u);
}

TEST_F(AssetBundleServerTest, FailuresOverTheNetwork) {
    struct Case {
        const char* what;
        std::string missing, truncate, path;
        const char* line;
    };
    // The first two rows fail during initialisation; the last two get through it and fail on
    // bundle "c".
    const Case cases[] = {
        {"a 404 report", "Report", "", "/bundles/", "A network error occured. : HTTP 404"},
        {"an https to http redirect", "", "", "/redirect/", "the address or a redirect is not https://"},
        {"a 404 bundle", "c", "", "/bundles/", "HTTP 404"},
        {"a truncated body", "", "c", "/bundles/", "SHA-256 check failed for bundle 'c'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pack();
        // A cached copy of "c" would load without a request, and the 404 and truncation cases
        // would then never reach the server.
        engine::AssetBundleCache::ClearCache();
        missing = c.missing;
        truncate = c.truncate;
        harness.ExpectErrors("Failed loading");
        harness.ExpectErrors("A network error occured");
        harness.log().Clear();
        AddLoader(server.url(c.path));
        // Picks out the two rows that concern bundle "c". For the others Initialize() itself must
        // fail and there is nothing to load.
        if (c.missing == "c" || !c.truncate.empty()) {
            ASSERT_TRUE(Initialize(200));
            std::shared_ptr<ABL::ABLoadOperation> op;
            ASSERT_TRUE(AssetBundleLoader::TryLoadAssetBundle("c", op, false, false));
            ASSERT_TRUE(Settled(200));
            EXPECT_EQ(op->status(), LoadOperationStatus::NetworkingErrorOccurred);
            EXPECT_FALSE(engine::Assets::IsMounted("c"));
        } else {
            EXPECT_FALSE(Initialize(200));
        }
        EXPECT_TRUE(harness.log().Contains(c.line));
        AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    }
}

TEST_F(AssetBundleServerTest, TheSetUpFromSettingsEndsWithItsWarningWhenTheRootFails) {
    struct Case {
        const char* what;
        std::string webURI;
        const char* line;
    };
    // The addresses are built at run time because they contain the server's port. Both rows point
    // at the same server and differ in scheme.
    const Case cases[] = {
        {"a 404 report", server.url("/bundles/"), "Failed loading asset bundle report."},
        {"an http root", "http://127.0.0.1:" + std::to_string(server.port()) + "/bundles/",
         "Refused asset bundle root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pack();
        missing = "Report";
        WriteFile(
            work / "ABLRuntimeSettings",
            R"({"_useAssetBundle": true, "_locationURI": {"location": 2, "webURI": ")" + c.webURI + R"("}})");
        engine::Files::SetAssetFolder(work);
        harness.ExpectErrors(c.line);
        harness.ExpectErrors("A network error occured");
        harness.log().Clear();
        ABL::ABLInit* init = engine::SceneObject::Create("init")->AddComponent<ABL::ABLInit>();
        init->StartRoutine(init->InitializeABL());
        // The routine offers no operation to wait on here, so its closing warning in the log
        // serves as the sign that it has ended.
        StepUntil([&] { return harness.log().Contains("Failed to initialize AssetBundle Loader."); }, 200);
        const auto& lines = harness.log().lines();
        // Gives the index of the first log line containing the text, or -1. If the closing warning
        // were missing, its -1 would also fail the order check below, since the cause must sit at
        // 0 or later.
        auto at = [&](std::string_view text) {
            for (size_t i = 0; i < lines.size(); ++i)
                if (lines[i].message.find(text) != std::string::npos) return static_cast<int>(i);
            return -1;
        };
        EXPECT_GE(at(c.line), 0);
        EXPECT_GT(at("Failed to initialize AssetBundle Loader."), at(c.line))
            << "the loader's lines come first";
        engine::Destroy(init->sceneObject());
        harness.Step(1);
        AssetBundleLoader::ReleaseAllLoadedAssetBundles();
    }
    // The count spans both cases: the https case asks once and gets a 404, and the http case must
    // add nothing.
    EXPECT_EQ(RequestsFor("Report"), 1) << "the http root sent nothing";
}

}  // namespace
}  // namespace morvella::testing
