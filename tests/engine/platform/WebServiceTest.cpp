#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "PlatformTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/WebService.h"
#include "support/TestServer.h"

namespace engine::test {
namespace {

using morvella::test::TestServer;

/// Polls like the frame loop does until the request ends; returns the number of polls it took.
int PollUntilDone(WebService& web, const WebRequest& request) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int polls = 0;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return polls;
}

/// The test servers speak plain http, which a request takes only when allowed.
WebRequestDef Plain(WebRequestDef def) {
    def.allowHttp = true;
    return def;
}

std::string HeaderOf(const WebRequest& request, std::string_view name) {
    for (const auto& [key, value] : request.responseHeaders())
        if (key == name) return value;
    return {};
}

/// A handler that holds its reply until the test releases it (or five seconds pass).
struct HeldReply {
    std::atomic<bool> released = false;
    void Wait() const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!released && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

class WebServiceTest : public DataFolderTest {
protected:
    void TearDown() override {
        held.released = true;
        server.Stop();
        DataFolderTest::TearDown();
    }
    HeldReply held;
    TestServer server;
    WebService web;
};

TEST_F(WebServiceTest, GetDeliversTextOnTheNextPollsNotInsideSend) {
    server.ServeText("/hello", "hello, chain", "text/plain");
    server.Start();

    int calls = 0;
    auto request = web.Send(Plain(WebRequestDef::Get(server.url("/hello"))), [&](WebRequest& done) {
        ++calls;
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(request->Update()) << "a routine keeps waiting while the request runs";

    PollUntilDone(web, *request);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(request->Update());
    EXPECT_TRUE(request->IsSuccess());
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->text(), "hello, chain");
    EXPECT_EQ(request->bytes().size(), 12u);
    EXPECT_EQ(HeaderOf(*request, "Content-Type"), "text/plain");
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(web.activeCount(), 0u);

    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].path, "/hello");
}

TEST_F(WebServiceTest, HttpErrorsAndNetworkErrorsAreToldApart) {
    server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    server.Start();
    std::string closed = "http://127.0.0.1:" + std::to_string(TestServer::ClosedPort()) + "/";

    struct Case {
        const char* name;
        std::string url;
        bool networkError;
        long status;
    };
    const Case cases[] = {
        {"HTTP 404", server.url("/missing"), false, 404},
        {"closed port", closed, true, 0},
        {"scheme not allowed", "ftp://127.0.0.1/file", true, 0},
        {"not an address", "::nonsense::", true, 0},
        {"empty address", "", true, 0},
    };
    for (const Case& c : cases) {
        int calls = 0;
        auto request = web.Send(Plain(WebRequestDef::Get(c.url, 5)), [&](WebRequest&) { ++calls; });
        EXPECT_EQ(calls, 0) << c.name;
        PollUntilDone(web, *request);
        web.Poll();
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(request->IsNetworkError(), c.networkError) << c.name;
        EXPECT_EQ(request->IsHttpError(), !c.networkError) << c.name;
        EXPECT_FALSE(request->IsSuccess()) << c.name;
        EXPECT_EQ(request->statusCode(), c.status) << c.name;
        EXPECT_FALSE(request->error().empty()) << c.name;
    }
}

TEST_F(WebServiceTest, PostJsonSendsBodyAndHeadersEvenWhenTheHandleIsDropped) {
    server.Post("/Client/LoginWithCustomID", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"code":200,"data":{"PlayFabId":"ABC"}})", "application/json");
    });
    server.Start();

    std::string reply;
    web.Send(Plain(WebRequestDef::PostJson(server.url("/Client/LoginWithCustomID"),
                                           R"({"CustomId":"120000-x","CreateAccount":true})",
                                           {{"X-Authorization", "session-ticket"}})),
             [&](WebRequest& done) { reply = done.text(); });
    for (int i = 0; i < 20000 && reply.empty(); ++i) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reply, R"({"code":200,"data":{"PlayFabId":"ABC"}})");

    ASSERT_EQ(server.requestCount(), 1u);
    auto received = server.requests()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.body, R"({"CustomId":"120000-x","CreateAccount":true})");
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    EXPECT_EQ(received.Header("X-Authorization"), "session-ticket");
}

TEST_F(WebServiceTest, MultipartPostSendsPartsInOrderWithExactBytes) {
    server.Post("/upload.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Receipt", "stored");
        response.set_content("ok", "text/plain");
    });
    server.Start();

    const std::string json = R"({"userAgent":"desk","totalScore":1200})";
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0xFF, 0x00};
    auto request = web.Send(
        Plain(WebRequestDef::PostForm(server.url("/upload.php"),
                                      {WebFormPart::File("up_text", "up_text.dat", "application/octet-stream",
                                                         Bytes(json.begin(), json.end())),
                                       WebFormPart::File("up_image", "up_image.png", "image/png", png),
                                       WebFormPart::Text("note", "plain field")},
                                      5)));
    PollUntilDone(web, *request);
    EXPECT_TRUE(request->IsSuccess()) << request->error();
    EXPECT_EQ(HeaderOf(*request, "X-Receipt"), "stored");

    ASSERT_EQ(server.requestCount(), 1u);
    auto received = server.requests()[0];
    EXPECT_TRUE(received.Header("Content-Type").starts_with("multipart/form-data"))
        << received.Header("Content-Type");
    ASSERT_EQ(received.parts.size(), 3u);
    EXPECT_EQ(received.parts[0].name, "up_text");
    EXPECT_EQ(received.parts[0].fileName, "up_text.dat");
    EXPECT_EQ(received.parts[0].contentType, "application/octet-stream");
    EXPECT_EQ(received.parts[0].content, json);
    EXPECT_EQ(received.parts[1].name, "up_image");
    EXPECT_EQ(received.parts[1].fileName, "up_image.png");
    EXPECT_EQ(received.parts[1].contentType, "image/png");
    EXPECT_EQ(received.parts[1].content, ToText(png));
    EXPECT_EQ(received.parts[2].name, "note");
    EXPECT_EQ(received.parts[2].fileName, "");
    EXPECT_EQ(received.parts[2].content, "plain field");
}

TEST_F(WebServiceTest, TimeOutEndsTheRequestInTheFrameLoopWithoutBlockingIt) {
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        held.Wait();
        response.set_content("late", "text/plain");
    });
    server.Start();

    auto request = web.Send(Plain(WebRequestDef::Get(server.url("/slow"), 0.2f)));
    web.Poll();
    EXPECT_FALSE(request->isDone()) << "a poll returns while the server has not answered";
    int polls = PollUntilDone(web, *request);
    EXPECT_GT(polls, 1);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(WebServiceTest, CancelStopsTheRequestWithoutItsCallback) {
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
        held.Wait();
        response.set_content("late", "text/plain");
    });
    server.Start();

    int calls = 0;
    auto request = web.Send(Plain(WebRequestDef::Get(server.url("/slow"))), [&](WebRequest&) { ++calls; });
    web.Poll();
    request->Cancel();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::Cancelled);
    EXPECT_EQ(web.activeCount(), 0u);
    for (int i = 0; i < 5; ++i) web.Poll();
    EXPECT_EQ(calls, 0);
}

TEST_F(WebServiceTest, DownloadToFileReportsProgressAndLeavesNothingOnFailure) {
    std::string payload(512 * 1024, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 31 % 251);
    server.Get("/bundle", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(payload, "application/octet-stream");
    });
    server.Start();

    auto path = Files::DataFolder() / "bundles" / "stage01";
    auto request = web.Send(Plain(WebRequestDef::Download(server.url("/bundle"), path)));
    float last = 0;
    bool monotonic = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        web.Poll();
        monotonic = monotonic && request->progress() >= last;
        last = request->progress();
    }
    EXPECT_TRUE(request->IsSuccess()) << request->error();
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(request->receivedBytes(), payload.size());
    EXPECT_TRUE(request->bytes().empty());
    std::string written;
    ASSERT_TRUE(Files::TryReadText(path, written));
    EXPECT_TRUE(written == payload);

    auto missing = Files::DataFolder() / "bundles" / "missing";
    auto failed = web.Send(Plain(WebRequestDef::Download(server.url("/no-such-bundle"), missing)));
    PollUntilDone(web, *failed);
    EXPECT_TRUE(failed->IsHttpError());
    EXPECT_FALSE(Files::Exists(missing));
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(path.parent_path())) ++files;
    EXPECT_EQ(files, 1) << "no partial download is left behind";
}

TEST_F(WebServiceTest, AReplyPastItsLimitFailsAsSoonAsItPassesIt) {
    constexpr std::uint64_t kHuge = 400ull << 20;
    constexpr std::uint64_t kSetLimit = 256 << 10;
    constexpr std::uint64_t kDefault = WebRequestDef::kDefaultMaxReplyBytes;
    // What each request's reply handed to the socket, by the query's n.
    std::array<std::atomic<std::uint64_t>, 8> sent{};
    const std::string piece(64 << 10, 'x');
    auto counter = [&](const httplib::Request& request) -> std::atomic<std::uint64_t>& {
        return sent.at(std::stoul(request.get_param_value("n")));
    };
    server.Get("/streamed", [&](const httplib::Request& request, httplib::Response& response) {
        auto& count = counter(request);
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t offset, httplib::DataSink& sink) {
                                                  if (offset >= kHuge) {
                                                      sink.done();
                                                      return true;
                                                  }
                                                  if (!sink.write(piece.data(), piece.size())) return false;
                                                  count += piece.size();
                                                  return true;
                                              });
    });
    server.Get("/announced", [&](const httplib::Request& request, httplib::Response& response) {
        auto& count = counter(request);
        response.set_content_provider(kHuge, "application/octet-stream",
                                      [&](size_t, size_t length, httplib::DataSink& sink) {
                                          size_t bytes = std::min(length, piece.size());
                                          if (!sink.write(piece.data(), bytes)) return false;
                                          count += bytes;
                                          return true;
                                      });
    });
    server.ServeText("/kilobyte", std::string(1000, 'k'));
    server.Start();

    struct Case {
        const char* name;
        const char* path;
        std::uint64_t limit;
        bool toFile;
        bool fits;
    };
    const Case cases[] = {
        {"streamed past the default limit", "/streamed", kDefault, false, false},
        {"streamed past a limit set on the request", "/streamed", kSetLimit, false, false},
        {"announced past the limit", "/announced", kSetLimit, false, false},
        {"streamed into a file", "/streamed", kSetLimit, true, false},
        {"announced into a file", "/announced", kDefault, true, false},
        {"exactly the limit", "/kilobyte", 1000, false, true},
        {"one byte past the limit", "/kilobyte", 999, false, false},
    };
    auto path = Files::DataFolder() / "bundles" / "huge";
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        std::string url = server.url(c.path) + "?n=" + std::to_string(n);
        WebRequestDef def =
            Plain(c.toFile ? WebRequestDef::Download(url, path, 15) : WebRequestDef::Get(url, 15));
        if (c.limit != kDefault) def.maxReplyBytes = c.limit;
        auto request = web.Send(def);
        PollUntilDone(web, *request);
        EXPECT_EQ(request->IsSuccess(), c.fits) << c.name << ": " << request->error();
        EXPECT_LE(request->receivedBytes(), c.limit) << c.name;
        if (c.fits) continue;
        EXPECT_TRUE(request->IsNetworkError()) << c.name;
        EXPECT_NE(request->error().find("larger than the limit of " + std::to_string(c.limit) + " bytes"),
                  std::string::npos)
            << c.name << ": " << request->error();
        EXPECT_LT(sent[n].load(), c.limit + (32u << 20)) << c.name << ": the transfer went on past the limit";
        if (c.toFile) {
            EXPECT_FALSE(Files::Exists(path)) << c.name;
            EXPECT_FALSE(Files::Exists(path.string() + ".part")) << c.name;
        }
    }
}

TEST_F(WebServiceTest, OnlyHttpsAndAllowedHttpAddressesAreFetched) {
    auto local = folder() / "local.txt";
    ASSERT_TRUE(Files::TryWriteReplacing(local, std::string_view("local secret")));
    auto redirect = [](std::string to) {
        return [to](const httplib::Request&, httplib::Response& response) { response.set_redirect(to); };
    };
    server.ServeText("/page", "page");
    server.Get("/to-file", redirect("file://" + local.string()));
    server.Get("/to-ftp", redirect("ftp://127.0.0.1/local.txt"));
    server.Get("/to-page", redirect("/page"));
    server.Start();
    std::string hostAndPort = "127.0.0.1:" + std::to_string(server.port());

    struct Case {
        const char* name;
        std::string url;
        bool allowHttp;
        bool fetched;
        size_t served;        // requests the server saw
        const char* refusal;  // what the error says when the scheme is refused
    };
    const char* https = "refused: the address or a redirect is not https://";
    const char* http = "refused: the address or a redirect is not http:// or https://";
    const Case cases[] = {
        {"http where allowed", server.url("/page"), true, true, 1, ""},
        {"http where not allowed", server.url("/page"), false, false, 0, https},
        {"no scheme: https, where http is not allowed", hostAndPort + "/page", false, false, 0, ""},
        {"a file", "file://" + local.string(), true, false, 0, http},
        {"a file in capitals", "FILE://" + local.string(), true, false, 0, http},
        {"a redirect within http", server.url("/to-page"), true, true, 2, ""},
        {"a redirect to a file", server.url("/to-file"), true, false, 1, http},
        {"a redirect to ftp", server.url("/to-ftp"), true, false, 1, http},
    };
    for (const Case& c : cases) {
        size_t before = server.requestCount();
        WebRequestDef def = WebRequestDef::Get(c.url, 5);
        def.allowHttp = c.allowHttp;
        auto request = web.Send(def);
        PollUntilDone(web, *request);
        EXPECT_EQ(request->IsSuccess(), c.fetched) << c.name << ": " << request->error();
        EXPECT_EQ(server.requestCount() - before, c.served) << c.name;
        if (c.fetched) {
            EXPECT_EQ(request->text(), "page") << c.name;
        } else {
            EXPECT_TRUE(request->IsNetworkError()) << c.name;
            EXPECT_NE(request->error().find(c.refusal), std::string::npos)
                << c.name << ": " << request->error();
            EXPECT_EQ(request->text().find("local secret"), std::string::npos) << c.name;
        }
    }
}

TEST_F(WebServiceTest, AsAnEngineModuleCallbacksRunInsideTheFrame) {
    server.ServeText("/check", "up");
    server.Start();
    Engine engine;
    engine.AddModule(&web);

    bool inFrame = false;
    auto request = web.Send(Plain(WebRequestDef::Get(server.url("/check"), 5)),
                            [&](WebRequest&) { inFrame = engine.inFrame(); });
    for (int frame = 0; frame < 20000 && !request->isDone(); ++frame) {
        engine.Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request->IsSuccess()) << request->error();
    EXPECT_TRUE(inFrame);
    engine.RemoveModule(&web);
}

TEST(WebServiceTlsTest, AnUntrustedCertificateIsANetworkError) {
    TestServer server(/*tls=*/true);
    server.ServeText("/", "secret");
    server.Start();
    WebService web;
    auto request = web.Send(WebRequestDef::Get(server.url("/"), 5));
    PollUntilDone(web, *request);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_TRUE(request->text().empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(WebServiceUrlTest, EscapesComponentsAndRedactsAddressesForTheLog) {
    EXPECT_EQ(WebService::EscapeUrlComponent("Tokyo Tower, 4-2-8 & more~"),
              "Tokyo%20Tower%2C%204-2-8%20%26%20more~");
    EXPECT_EQ(WebService::EscapeUrlComponent("東"), "%E6%9D%B1");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://maps.example/api/geocode/json?address=x&key=SECRET",
         "https://maps.example/api/geocode/json"},
        {"https://user:pass@host.example/path#frag", "https://host.example/path"},
        {"http://host.example", "http://host.example"},
    };
    for (auto [url, shown] : cases) EXPECT_EQ(WebService::RedactedUrl(url), shown) << url;
}

}  // namespace
}  // namespace engine::test
