/*
 * Registers one handler on a TestServer and starts it on construction; a request's address is
 * looked up in `replies`, the handler may sleep, and the named file becomes the body. Tests fill
 * `replies` before their requests go out, since the handler reads the map with no lock. Handlers
 * running at once share the two atomics, and maxInFlight() gives the highest overlap reached.
 */
#pragma once
// A stand-in geocoding service on loopback: GET <base>json?address=..&key=.. answered from
// canned replies chosen by the address; it counts the requests in flight at once.

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "support/TestServer.h"

namespace morvella::testing {

struct CannedReply {
    int status = 200;
    std::string file;  // under tests/assets/geo; empty for an empty body
    std::string contentType = "application/json";
    int delayMilliseconds = 0;
};

class GeoTestServer {
public:
    static constexpr const char* kPath = "/maps/api/geocode/json";

    GeoTestServer() {
        server.Get(kPath, [this](const httplib::Request& request, httplib::Response& response) {
            const int now = ++_inFlight;
            // Raises the maximum to `now` without a lock. A failed exchange reloads `seen`: with
            // now 3 and seen 2, another thread storing 4 first makes seen 4 and ends the loop.
            for (int seen = _maxInFlight.load();
                 now > seen && !_maxInFlight.compare_exchange_weak(seen, now);) {
            }
            const std::string address = request.get_param_value("address");
            auto it = replies.find(address);
            // An address with no entry is no error: it gets status 200 and zero-results.json.
            const CannedReply reply =
                it == replies.end() ? CannedReply{200, "zero-results.json"} : it->second;
            // The sleep lies between the count up and the count down, so delayed requests overlap.
            if (reply.delayMilliseconds > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMilliseconds));
            response.status = reply.status;
            response.set_content(reply.file.empty() ? std::string() : Read(reply.file), reply.contentType);
            --_inFlight;
        });
        server.Start();
    }

    /// "http://127.0.0.1:<port>/maps/api/geocode/"
    std::string base() const { return server.url("/maps/api/geocode/"); }
    int maxInFlight() const { return _maxInFlight.load(); }

    static std::string Read(const std::string& file) {
        std::ifstream in(std::string(MORVELLA_TEST_ASSETS) + "/geo/" + file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::map<std::string, CannedReply> replies;
    test::TestServer server;

private:
    std::atomic<int> _inFlight{0};
    std::atomic<int> _maxInFlight{0};
};

}  // namespace morvella::testing
