// The geo tool's whole run in this process against a local stand-in service: its outputs,
// the saved scene read back, and the key kept out of everything it writes or says.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GeoTestServer.h"
#include "GeoTool.h"
#include "engine/platform/Files.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

// Letters and digits only, because the tool refuses a key with anything else; long and
// distinctive, so a search for it does not match by chance.
constexpr const char* kKey = "Tool7Key8Only9Letters0Digits";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GeoToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique suffix over the six X's in place, so it needs a mutable
        // string, and `folder` is taken from that string only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "morvella-geotool-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Write(
            "places.json",
            R"({"type": "GeoLocationListObject", "textData": "Harbour Hall\n\nFerry Steps\nNowhere Lane"})");
        // The area is x, y, width, height, so longitude 139 to 140 spans x -20 to 20 and latitude
        // 35 to 36 spans y -32 to 32.
        Write("mapper.json", R"({"area": [-20, -32, 40, 64], "minLatLng": {"lat": 35, "lng": 139},
                                 "maxLatLng": {"lat": 36, "lng": 140}})");
        // Nowhere Lane gets no entry on purpose, so the service's default reply makes it the
        // address that is not found.
        service.replies["Harbour Hall"] = {200, "found.json"};
        service.replies["Ferry Steps"] = {200, "second.json"};
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    std::string In(const std::string& name) const { return (folder / name).string(); }

    // Empties both streams first, so they hold the text of the latest run alone. The lookup gives
    // the key under kKeyVariable and nothing for other names; nullopt stands for an unset
    // variable, "" for one set but empty.
    int Run(std::vector<std::string> arguments, const std::optional<std::string>& key = kKey) {
        out.str({});
        err.str({});
        return geo::RunGeoTool(arguments, out, err, [key](const std::string& name) {
            return name == geo::kKeyVariable ? key : std::nullopt;
        });
    }
    std::vector<std::string> Base() const {
        return {"--places", In("places.json"), "--mapper", In("mapper.json"), "--base-url", service.base()};
    }
    // Searches the captured log, the latest run's two streams and the files directly in the
    // folder. Run clears the streams, so call this before the next run if their text matters.
    void ExpectNoKeyAnywhere() const {
        for (const auto& line : log.lines())
            EXPECT_EQ(line.message.find(kKey), std::string::npos) << line.message;
        EXPECT_EQ(out.str().find(kKey), std::string::npos);
        EXPECT_EQ(err.str().find(kKey), std::string::npos);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(ReadFile(entry.path()).find(kKey), std::string::npos) << entry.path();
    }

    std::filesystem::path folder;
    GeoTestServer service;
    LogCapture log;
    std::ostringstream out, err;
};

TEST_F(GeoToolTest, WritesPinsRouteSceneAndPicture) {
    auto arguments = Base();
    // substr(2) drops the dashes, so --scene-out writes to scene-out.out in the test's folder.
    for (const char* option : {"--out", "--scene-out", "--png"})
        arguments.insert(arguments.end(), {option, In(std::string(option).substr(2) + ".out")});
    ASSERT_EQ(Run(arguments), 0) << err.str();
    // Four lines, one of them blank, make three requests. It is an ASSERT because the next line
    // reads the first request.
    ASSERT_EQ(service.server.requestCount(), 3u);
    // The service must receive the key; otherwise finding it nowhere else would prove nothing.
    EXPECT_EQ(service.server.requests().front().query.find("key")->second, kKey);

    const auto result = nlohmann::json::parse(ReadFile(In("out.out")));
    ASSERT_EQ(result["pins"].size(), 3u);
    EXPECT_EQ(result["pins"][0]["id"], 0);
    // In a found pin's name "[0]:" stands in place of the address's first two letters; the pin
    // that is not found keeps its address whole.
    EXPECT_EQ(result["pins"][0]["name"], "Pin [[0]:rbour Hall]");
    EXPECT_EQ(result["pins"][0]["address"], "Harbour Hall");
    EXPECT_EQ(result["pins"][0]["lat"], 35.5);
    EXPECT_EQ(result["pins"][0]["lng"], 139.25);
    // Longitude 139.25 is a quarter across: -20 + 0.25 * 40 = -10. Latitude 35.5 is halfway up:
    // -32 + 0.5 * 64 = 0.
    EXPECT_EQ(result["pins"][0]["position"], nlohmann::json::parse("[-10.0, 0.0, 0.0]"));
    EXPECT_EQ(result["pins"][1]["id"], 2);
    EXPECT_EQ(result["pins"][2]["name"], "Pin [Nowhere Lane]");
    EXPECT_EQ(result["pins"][2]["found"], false);
    ASSERT_EQ(result["route"].size(), 1001u);
    // Through the same mapper, x 10 and y -16 are longitude 139.75 and latitude 35.25.
    EXPECT_EQ(result["route"].back(), nlohmann::json::parse("[10.0, -16.0, 0.0]"));

    engine::Bytes picture;
    ASSERT_TRUE(engine::Files::TryReadBytes(In("png.out"), picture));
    // A PNG file opens with an eight-byte signature whose second byte is 'P'.
    ASSERT_GT(picture.size(), 8u);
    EXPECT_EQ(picture[1], 'P');
    ExpectNoKeyAnywhere();

    // The saved scene again: its pins stay, or go with --clear.
    Write("places2.json", R"({"type": "GeoLocationListObject", "textData": "Ferry Steps"})");
    // The scene is read from one file and written to another, so both runs below start from the
    // same three saved pins.
    std::vector<std::string> again = {"--places", In("places2.json"), "--scene-in",  In("scene-out.out"),
                                      "--out",    In("again.json"),   "--scene-out", In("again-scene.json")};
    ASSERT_EQ(Run(again), 0) << err.str();
    // Three saved pins and one new one.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(In("again.json")))["pins"].size(), 4u);
    again.push_back("--clear");
    ASSERT_EQ(Run(again), 0) << err.str();
    const auto cleared = nlohmann::json::parse(ReadFile(In("again.json")));
    ASSERT_EQ(cleared["pins"].size(), 1u);
    EXPECT_EQ(cleared["pins"][0]["name"], "Pin [[0]:rry Steps]");
    EXPECT_EQ(cleared["route"].size(), 1001u) << "the saved scene's route is still wired";
    ExpectNoKeyAnywhere();
}

TEST_F(GeoToolTest, RefusesBeforeAnyRequest) {
    struct Row {
        const char* name;
        std::optional<std::string> key;
        std::vector<std::string> extra;
        const char* said;
    };
    const Row rows[] = {
        {"no key", std::nullopt, {}, "set MORVELLA_GEOCODING_KEY"},
        {"an empty key", "", {}, "set MORVELLA_GEOCODING_KEY"},
        {"a key that would change the query", "abc&x=1", {}, "more than letters and digits"},
        {"a remote http address",
         kKey,
         {"--base-url", "http://geo.example.test/maps/api/geocode/"},
         "plain http:// is taken only for a loopback address"},
        {"a user part before the host",
         kKey,
         {"--base-url", "http://127.0.0.1:1@geo.example.test/"},
         "no plain host"},
        {"corners sharing a latitude", kKey, {"--min", "35,139", "--max", "35,140"}, "share a latitude"},
        {"corners sharing a longitude", kKey, {"--min", "35,139", "--max", "36,139"}, "share a longitude"},
        {"a bad time-out", kKey, {"--timeout", "-1"}, "--timeout takes"},
        {"an unreadable list", kKey, {"--places", "/nonexistent/places.json"}, "cannot read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto arguments = Base();
        // The extras follow the valid options, so a repeated --base-url or --places has to
        // override the earlier one.
        arguments.insert(arguments.end(), row.extra.begin(), row.extra.end());
        EXPECT_EQ(Run(arguments, row.key), 2);
        EXPECT_NE(err.str().find(row.said), std::string::npos) << err.str();
        // The count runs on over all rows, so zero here also covers the rows before.
        EXPECT_EQ(service.server.requestCount(), 0u);
    }
    ExpectNoKeyAnywhere();
}

TEST_F(GeoToolTest, HelpNamesEveryOptionAndTheVariable) {
    EXPECT_EQ(Run({"--help"}), 0);
    for (const char* option : {"--places", "--base-url", "--append-format", "--mapper", "--area", "--min",
                               "--max", "--name-format", "--timeout", "--scene-in", "--clear", "--scene-out",
                               "--out", "--png", "--size", "--assets", "MORVELLA_GEOCODING_KEY"})
        EXPECT_NE(out.str().find(option), std::string::npos) << option;
    // An option without its value and an unknown option end with the same code as the refusals
    // above.
    EXPECT_EQ(Run({"--places"}), 2);
    EXPECT_EQ(Run({"--frobnicate", "1"}), 2);
}

}  // namespace
}  // namespace morvella::testing
