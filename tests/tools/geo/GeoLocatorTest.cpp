// The locator against a local stand-in of the geocoding service: replies of every kind, the
// order of requests, the route threaded through the pins, and the key kept out of the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeoLocator.h"
#include "GeoPin.h"
#include "GeoTestServer.h"
#include "GeoUtility.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"

namespace morvella::testing {
namespace {

using geo::GeoCoder;
using geo::GeocodingResult;
using geo::GeoLocationListObject;
using geo::GeoLocator;
using geo::GeoPin;
using geo::LatLng;

// Sent with the requests that should succeed, and searched for in the log to show that it never
// appears there.
constexpr const char* kKey = "Test0Key1of2Letters3And4Digits5";

// Puts the coder and locator on one object and the spline, line and route on another, then points
// the coder at the local service. Tests register replies by address, call Locate and look at the
// pins, the spline, the log and the requests.
class GeoLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* object = engine::SceneObject::Create("Geo Locator");
        coder = object->AddComponent<GeoCoder>();
        locator = object->AddComponent<GeoLocator>();
        engine::SceneObject* routeObject = engine::SceneObject::Create("Route");
        line = routeObject->AddComponent<engine::LineRenderer>();
        spline = routeObject->AddComponent<BezierSpline>();
        auto* route = routeObject->AddComponent<RouteRenderingSample>();
        coder->set_URL(service.base());
        coder->set_ApiKey(kKey);
        locator->set_geoCoder(coder);
        locator->set_bezierPath(spline);
        locator->set_route(route);
        // Longitude 139..140 along x -20..20, latitude 35..36 along y -32..32.
        locator->set_mapper({{-20, -32, 40, 64}, LatLng(35, 139), LatLng(36, 140)});
    }

    // Treats each line of the text as one address and runs the locator to its end, so callers can
    // check results straight away.
    void Locate(const std::string& text) {
        auto list = std::make_shared<GeoLocationListObject>();
        list->set_textData(text);
        locator->set_locations(list);
        locator->Locate();
        ASSERT_TRUE(harness.StepUntil(
            [this] {
                // The reply comes from a real server thread, so the frames are slowed to give it
                // real time to answer.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return !locator->isLocating();
            },
            5000));
        // One more frame runs after locating has ended, before the caller looks at the scene.
        harness.Step();
    }

    // Keeps the order of the children and leaves out those without a GeoPin.
    std::vector<engine::SceneObject*> Pins() const {
        std::vector<engine::SceneObject*> pins;
        for (engine::Transform* child : locator->transform().children())
            if (child->sceneObject()->GetComponent<GeoPin>()) pins.push_back(child->sceneObject());
        return pins;
    }

    // Declared first, so it is built before the service and destroyed after it.
    Harness harness;
    GeoTestServer service;
    GeoCoder* coder = nullptr;
    GeoLocator* locator = nullptr;
    engine::LineRenderer* line = nullptr;
    BezierSpline* spline = nullptr;
};

// Follows the address in the warning for a place without a position; it starts with the separating
// space.
constexpr const char* kNotGeocoded = " はジオコーディングされませんでした";

TEST_F(GeoLocatorTest, EachKindOfReplyPlacesItsPinOrNone) {
    // Placed is a mapped position with a route point. AtOrigin is a reply without a usable
    // position, which still leaves a pin. None is a request that got no reply at all.
    enum class Pin { Placed, AtOrigin, None };
    struct Row {
        const char* name;
        const char* address;
        CannedReply reply;
        bool refused;  // the coder points at a closed port
        Pin pin;
        engine::Vector2 position;
        const char* logged;  // a line the run must log
    };
    // "found.json" holds latitude 35.5 and longitude 139.25, so x = -20 + 40 * 0.25 = -10 and y =
    // -32 + 64 * 0.5 = 0. The two rows outside the area are clamped: the eastern one to x = 20,
    // the corner one to both minimums.
    const Row rows[] = {
        {"a found place", "Harbour Hall", {200, "found.json"}, false, Pin::Placed, {-10, 0}, "GeoCoder: 200"},
        {"east of the maximum longitude",
         "East Pier",
         {200, "east.json"},
         false,
         Pin::Placed,
         {20, 16},
         nullptr},
        {"outside at a corner", "Far Cape", {200, "corner.json"}, false, Pin::Placed, {-20, -32}, nullptr},
        {"empty results with a status",
         "Nowhere Lane",
         {200, "zero-results.json"},
         false,
         Pin::AtOrigin,
         {},
         "GeoCoder: 200"},
        {"HTTP 500 with an HTML body",
         "Broken Hill",
         {500, "error.html", "text/html"},
         false,
         Pin::AtOrigin,
         {},
         "GeoCoder: 500"},
        {"200 with malformed JSON",
         "Half Street",
         {200, "malformed.json"},
         false,
         Pin::AtOrigin,
         {},
         "no geocoding reply"},
        {"connection refused", "Closed Road", {}, true, Pin::None, {}, "GeoCoder: "},
        {"no answer within the time-out",
         "Silent Square",
         {200, "found.json", "application/json", 1500},
         false,
         Pin::None,
         {},
         "GeoCoder: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Pins outlive a run, so the previous row's must go before this row's are counted.
        locator->RemoveChildren();
        harness.log().Clear();
        service.replies[row.address] = row.reply;
        // Set in every row, because the refused row would otherwise leave its closed port to the
        // next one.
        coder->set_URL(row.refused ? "http://127.0.0.1:" + std::to_string(test::TestServer::ClosedPort()) +
                                         "/maps/api/geocode/"
                                   : service.base());
        // Short enough that the delayed reply in the last row comes too late, while the others
        // answer at once.
        coder->set_timeoutSeconds(0.3f);
        const auto started = std::chrono::steady_clock::now();
        Locate(row.address);
        // Shows that a refused or silent server ends the run by itself, well before the fixture
        // gives up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
        if (row.logged) {
            EXPECT_TRUE(harness.log().Contains(row.logged));
        }

        const auto pins = Pins();
        const std::string warning = std::string(row.address) + kNotGeocoded;
        switch (row.pin) {
            case Pin::Placed: {
                ASSERT_EQ(pins.size(), 1u);
                // A placed pin has its line index and the shortened address: "Harbour Hall" gives
                // "Pin [[0]:rbour Hall]".
                EXPECT_EQ(pins[0]->name(), "Pin [[0]:" + geo::GeoLocator::ShortLabel(row.address) + "]");
                EXPECT_EQ(pins[0]->transform().position(),
                          (engine::Vector3{row.position.x, row.position.y, 0}));
                EXPECT_EQ(pins[0]->GetComponent<GeoPin>()->result().address, row.address);
                EXPECT_FALSE(harness.log().Contains(warning));
                // The reset spline has four control points and a segment adds three, 4 + 3 = 7, so
                // index 6 is the new end, which lies on the pin.
                ASSERT_EQ(spline->controlPointCount(), 7) << "one segment added to the reset spline";
                EXPECT_EQ(spline->GetControlPoint(6), pins[0]->transform().position());
                EXPECT_EQ(line->positionCount(), 1001);
                break;
            }
            case Pin::AtOrigin:
                ASSERT_EQ(pins.size(), 1u);
                // A pin without a position is named by the whole address and has no index.
                EXPECT_EQ(pins[0]->name(), std::string("Pin [") + row.address + "]");
                EXPECT_EQ(pins[0]->transform().position(), (engine::Vector3{0, 0, 0}));
                EXPECT_EQ(harness.log().Count(warning), 1);
                EXPECT_EQ(spline->controlPointCount(), 4) << "no route point";
                break;
            case Pin::None:
                EXPECT_TRUE(pins.empty());
                // The warning is for replies that hold no place; a failed connection is logged by
                // the coder only.
                EXPECT_FALSE(harness.log().Contains(warning));
                EXPECT_EQ(spline->controlPointCount(), 4);
                break;
        }
    }
}

TEST_F(GeoLocatorTest, AnAddressIsSentPercentEncodedWithTheKey) {
    // Has a space, "&", "#", a comma and letters outside ASCII, which must each be encoded to
    // arrive whole.
    const std::string address = "12 Quay Row & Mill #3, Café Ōmura";
    service.replies[address] = {200, "found.json"};
    Locate(address);
    ASSERT_EQ(service.server.requestCount(), 1u);
    const auto request = service.server.requests().front();
    EXPECT_EQ(request.path, GeoTestServer::kPath);
    // Unencoded, "&" and "#" would split the query and cut the key off.
    ASSERT_EQ(request.query.count("address"), 1u);
    // The server decodes the query, so a correct encoding comes back as the original address.
    EXPECT_EQ(request.query.find("address")->second, address);
    ASSERT_EQ(request.query.count("key"), 1u);
    EXPECT_EQ(request.query.find("key")->second, kKey);
    EXPECT_EQ(request.query.size(), 2u);

    // The request is logged with the key masked, and the key is in no line at all.
    EXPECT_TRUE(harness.log().Contains("address=12%20Quay%20Row%20%26%20Mill%20%233%2C%20Caf%C3%A9"));
    EXPECT_TRUE(harness.log().Contains("&key=<key>"));
    // Looks through the complete log, so a message from any other step would be caught too.
    for (const auto& logged : harness.log().lines()) EXPECT_EQ(logged.message.find(kKey), std::string::npos);
    // The first two characters are the ASCII digits "12", so dropping two bytes is right here and
    // the label starts with a space.
    EXPECT_EQ(Pins().at(0)->name(), "Pin [[0]:" + address.substr(2) + "]");
}

TEST_F(GeoLocatorTest, LinesAreSentOneAtATimeInOrderWithTheirLineIndex) {
    // Replies are found by the formatted address. The delay keeps the first request open long
    // enough for a second to overlap it, if the two were sent together.
    service.replies["Harbour Hall, Morvell"] = {200, "found.json", "application/json", 80};
    service.replies["Ferry Steps, Morvell"] = {200, "second.json", "application/json", 80};
    locator->set_nameFormat("{0}, Morvell");
    // The empty middle line sends nothing but still takes index 1, so the third line has index 2.
    Locate("Harbour Hall\n\nFerry Steps");
    const auto requests = service.server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query.find("address")->second, "Harbour Hall, Morvell");
    EXPECT_EQ(requests[1].query.find("address")->second, "Ferry Steps, Morvell");
    // The highest number of requests the service had open at one time.
    EXPECT_EQ(service.maxInFlight(), 1);
    const auto pins = Pins();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0]->GetComponent<GeoPin>()->result().id, 0);
    EXPECT_EQ(pins[1]->GetComponent<GeoPin>()->result().id, 2) << "the empty line counts";
    // The label is cut from the formatted address, so the added town is part of it.
    EXPECT_EQ(pins[1]->name(), "Pin [[2]:rry Steps, Morvell]");
}

TEST_F(GeoLocatorTest, AFirstPlaceNotFoundLeavesTheRouteToTheSecond) {
    service.replies["Ferry Steps"] = {200, "second.json"};
    // No reply is registered for the first address, and it ends up as a place not found.
    Locate("Nowhere Lane\nFerry Steps");
    const auto pins = Pins();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0]->name(), "Pin [Nowhere Lane]");
    EXPECT_EQ(pins[0]->transform().position(), (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(harness.log().Contains(std::string("Nowhere Lane") + kNotGeocoded));
    // x = -20 + 40 * 0.75, y = -32 + 64 * 0.25
    EXPECT_EQ(pins[1]->transform().position(), (engine::Vector3{10, -16, 0}));
    ASSERT_EQ(spline->controlPointCount(), 7);
    // Adding a segment leaves the four reset points alone, so the route starts from them and not
    // from the unplaced pin at the origin.
    const engine::Vector3 reset[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spline->GetControlPoint(i), reset[i]) << i;
    EXPECT_EQ(spline->GetControlPoint(6), pins[1]->transform().position());
    ASSERT_EQ(line->positionCount(), 1001);
    // The line is sampled from the spline's start to its end, and the end is the one placed pin.
    EXPECT_EQ(line->positions().front(), spline->GetPoint(0));
    EXPECT_EQ(line->positions().back(), pins[1]->transform().position());
}

TEST_F(GeoLocatorTest, PinsStayUntilRemovedAndEachRunStartsFromAResetSpline) {
    service.replies["Harbour Hall"] = {200, "found.json"};
    Locate("Harbour Hall");
    // The same address again, so only the kept pin tells the two runs apart.
    Locate("Harbour Hall");
    EXPECT_EQ(Pins().size(), 2u) << "a second run keeps the first run's pins";
    // Had the spline not been reset, a second segment would make it 7 + 3 = 10.
    EXPECT_EQ(spline->controlPointCount(), 7) << "but its route starts again";
    locator->RemoveChildren();
    EXPECT_TRUE(locator->transform().children().empty()) << "at once, not at the end of the frame";
}

TEST_F(GeoLocatorTest, AResultHandedInIsPlacedAndNullIsNot) {
    GeocodingResult result;
    result.id = 4;
    result.address = "Harbour Hall";
    result.response.results.resize(1);
    // The middle of the area: x = -20 + 40 * 0.5 = 0 and y = -32 + 64 * 0.5 = 0. This origin is a
    // mapped position, which the pin's name with its index confirms.
    result.response.results[0].geometry.location = LatLng(35.5, 139.5);
    // Called directly, so placing a result is tested without the coder or a request.
    locator->ProcessResponse(&result);
    locator->ProcessResponse(nullptr);
    const auto pins = Pins();
    ASSERT_EQ(pins.size(), 1u) << "a null result places nothing";
    EXPECT_EQ(pins[0]->name(), "Pin [[4]:rbour Hall]");
    EXPECT_EQ(pins[0]->transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(GeoLocatorTest, NothingIsSentWithoutAUsableKeyOrAddress) {
    struct Row {
        const char* name;
        const char* key;
        std::string url;
    };
    // Each row spoils one thing only. In the address with "@", the text before it is user
    // information, so the real host is the one after it.
    const Row rows[] = {
        {"no key", "", service.base()},
        {"a key that would change the query", "abc&key=other", service.base()},
        {"a key with a space", "abc def", service.base()},
        {"plain http to another host", kKey, "http://geo.example.test/maps/api/geocode/"},
        {"a loopback name hiding another host", kKey, "http://127.0.0.1@geo.example.test/maps/api/geocode/"},
        {"no scheme", kKey, "127.0.0.1/maps/api/geocode/"},
    };
    // Declares the errors that the rows below cause on purpose.
    harness.ExpectErrors("no request sent");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the count of 1 below belongs to this row alone.
        harness.log().Clear();
        coder->set_ApiKey(row.key);
        coder->set_URL(row.url);
        Locate("Harbour Hall");
        // The server's count is never reset, so zero here also covers the rows before.
        EXPECT_EQ(service.server.requestCount(), 0u);
        EXPECT_TRUE(Pins().empty());
        EXPECT_EQ(harness.log().Count("no request sent"), 1);
    }
}

TEST_F(GeoLocatorTest, LocateNeedsTheCoderAndTheList) {
    // An empty text has no address to send, and the run still ends.
    Locate("");
    EXPECT_EQ(service.server.requestCount(), 0u);
    // Without a coder, Locate returns with no run started.
    locator->set_geoCoder(nullptr);
    locator->Locate();
    EXPECT_FALSE(locator->isLocating());
    // Without a route the pins are placed all the same.
    locator->set_geoCoder(coder);
    locator->set_route(nullptr);
    service.replies["Harbour Hall"] = {200, "found.json"};
    Locate("Harbour Hall");
    EXPECT_EQ(Pins().size(), 1u);
    // With no route, even a placed pin leaves the spline at its four reset points.
    EXPECT_EQ(spline->controlPointCount(), 4);
}

// Counts characters and not bytes: "aéb" is four bytes long, and dropping "a" and the two-byte "é"
// leaves "b". Addresses of two characters or fewer give an empty label.
TEST(GeoShortLabel, DropsTwoCharactersNeverHalfOfOne) {
    const std::pair<const char*, const char*> rows[] = {
        {"", ""},
        {"a", ""},
        {"ab", ""},
        {"abc", "c"},
        {"éa", ""},
        {"aéb", "b"},
        {"東京タワー", "タワー"},
        {"\xF0\x9F\x97\xBC\xE5\xA1\x94!", "!"},
    };
    for (const auto& [address, expected] : rows)
        EXPECT_EQ(GeoLocator::ShortLabel(address), expected) << address;
}

TEST(GeoMapper, ClampsToTheAreaAndRefusesCornersThatShareACoordinate) {
    const geo::LatLngMapper mapper{{0, 0, 100, 50}, LatLng(10, 20), LatLng(20, 40)};
    // Longitude 30 is halfway from 20 to 40, so x = 100 * 0.5 = 50; latitude 15 is halfway from 10
    // to 20, so y = 50 * 0.5 = 25.
    EXPECT_EQ(mapper.Map(LatLng(15, 30)), (engine::Vector2{50, 25}));
    // Latitude 25 is above the area and longitude 10 below it, so they clamp to the top, y = 50,
    // and the left, x = 0.
    EXPECT_EQ(mapper.Map(LatLng(25, 10)), (engine::Vector2{0, 50}));
    EXPECT_TRUE(mapper.IsUsable());
    std::string why;
    // Corners with the same latitude leave a span of zero, and a position within it cannot be
    // worked out.
    EXPECT_FALSE((geo::LatLngMapper{{0, 0, 1, 1}, LatLng(10, 20), LatLng(10, 40)}).IsUsable(&why));
    EXPECT_EQ(why, "the mapper's corners share a latitude");
    EXPECT_FALSE((geo::LatLngMapper{{0, 0, 1, 1}, LatLng(10, 20), LatLng(30, 20)}).IsUsable(&why));
    EXPECT_EQ(why, "the mapper's corners share a longitude");
}

TEST(GeoReply, ReadsOntoDefaultsAndTextForms) {
    const auto response = GeoCoder::ProcessResponse(GeoTestServer::Read("found.json"));
    ASSERT_EQ(response.results.size(), 2u);
    EXPECT_EQ(response.status, "OK");
    EXPECT_EQ(response.results[0].address_components.long_name, "Harbour Hall");
    EXPECT_EQ(response.results[0].geometry.viewport.northeast, LatLng(35.51f, 139.26f));
    EXPECT_EQ(response.results[0].geometry.location.ToString(), "(35.5,139.25)");
    // JSON that is well formed but has the wrong shape gives an empty result, as a list at the top
    // and text in place of the results show.
    EXPECT_TRUE(GeoCoder::ProcessResponse("[1, 2]").results.empty());
    EXPECT_TRUE(GeoCoder::ProcessResponse("{\"results\": \"none\"}").results.empty());
}

TEST(GeoUtilityTest, KilometresPerDegree) {
    EXPECT_NEAR(geo::GeoUtility::latUnit, 110.9464f, 1e-3f);
    EXPECT_NEAR(geo::GeoUtility::CalcLngUnit(0), 111.3195f, 1e-3f);
    // A degree of longitude shrinks with the cosine of the latitude: cos 60° is 0.5, and 111.3195
    // * 0.5 is about 55.6597.
    EXPECT_NEAR(geo::GeoUtility::CalcLngUnit(60), 55.6597f, 1e-3f);
}

}  // namespace
}  // namespace morvella::testing
