#pragma once
// A local web server for tests (cpp-httplib) on a loopback port picked when it starts: the
// stand-in for the backend, the receipt server, remote settings, the analytics collector and
// geocoding. Register handlers, Start(), point the code under test at url(), then read back
// what the server received.

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace morvella::test {

class TestCertificates;

/// One request as the server received it.
struct ReceivedRequest {
    struct FilePart {
        std::string name, fileName, contentType, content;
    };
    std::string method;
    std::string path;
    std::string body;
    std::multimap<std::string, std::string> query;
    httplib::Headers headers;
    /// Multipart parts in the order sent: fields have an empty fileName.
    std::vector<FilePart> parts;

    std::string Header(const std::string& name) const;
    const FilePart* Part(const std::string& name) const;
};

class TestServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// `tls` serves HTTPS with a fresh self-signed certificate, which no client should trust.
    explicit TestServer(bool tls = false);
    /// HTTPS with the certificate the test authority signed for 127.0.0.1.
    explicit TestServer(const TestCertificates& certificates);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    /// Register before Start. Each handled request is recorded before the handler runs; POST
    /// handlers get multipart parts in `files` as usual.
    void Get(const std::string& path, Handler handler);
    void Post(const std::string& path, Handler handler);
    /// Answers GET `path` with `body` of `contentType`.
    void ServeText(const std::string& path, std::string body, std::string contentType = "text/plain");

    /// Binds 127.0.0.1 on a free port and serves on a thread; returns once it accepts requests.
    void Start();
    void Stop();

    int port() const { return _port; }
    /// "http://127.0.0.1:<port>" followed by `path` (https:// for a TLS server).
    std::string url(const std::string& path = "/") const;

    std::vector<ReceivedRequest> requests() const;
    size_t requestCount() const;

    /// A loopback port with nothing listening on it (bound, then released).
    static int ClosedPort();

private:
    void Record(const httplib::Request& request, const std::vector<httplib::MultipartFormData>& parts);
    Handler Wrap(Handler handler);

    std::unique_ptr<httplib::Server> _server;
    bool _tls = false;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::vector<ReceivedRequest> _requests;
};

}  // namespace morvella::test
