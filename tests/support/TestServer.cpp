/*
 * Runs a cpp-httplib server on its own thread and keeps a record of the requests its handlers
 * receive. Registered handlers are wrapped so that a request is stored under the mutex before the
 * test's handler answers it. Start binds the port, launches the thread and waits for it; Stop ends
 * the listening and joins. The record is shared between the server's threads and the test, so it
 * is read as copies taken under the same mutex.
 */
#include "support/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/TestCertificates.h"

namespace morvella::test {
namespace {

// A throw-away certificate for 127.0.0.1, signed by itself.
std::unique_ptr<httplib::Server> MakeTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("TestServer: cannot make a TLS key");
    // No extensions are added here, unlike the certificates from TestCertificates.
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // The issuer is the certificate's own subject and the key below is its own, so no outside
    // authority vouches for it.
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    auto server = std::make_unique<httplib::SSLServer>(certificate, key);
    // The server's TLS context holds its own references to the certificate and key, so ours can be
    // released.
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!server->is_valid()) throw std::runtime_error("TestServer: TLS set-up failed");
    return server;
}

}  // namespace

// Header names compare without regard to case. A missing header and an empty one both give an
// empty string.
std::string ReceivedRequest::Header(const std::string& name) const {
    auto at = headers.find(name);
    return at == headers.end() ? std::string() : at->second;
}

// Returns the first part of that name, or null. The pointer is into this record, so keep the
// record alive: a result of requests() must be stored before asking it for a part.
const ReceivedRequest::FilePart* ReceivedRequest::Part(const std::string& name) const {
    for (const FilePart& part : parts)
        if (part.name == name) return &part;
    return nullptr;
}

TestServer::TestServer(bool tls) : _tls(tls) {
    _server = tls ? MakeTlsServer() : std::make_unique<httplib::Server>();
    // One request per connection, so Stop never waits out an idle keep-alive connection.
    _server->set_keep_alive_max_count(1);
}

TestServer::TestServer(const TestCertificates& certificates) : _tls(true) {
    auto server =
        std::make_unique<httplib::SSLServer>(certificates.serverCertificate(), certificates.serverKey());
    // Checked before the server is used, so a bad certificate or key shows up here and not as a
    // failed handshake later.
    if (!server->is_valid()) throw std::runtime_error("TestServer: TLS set-up failed");
    _server = std::move(server);
    _server->set_keep_alive_max_count(1);
}

// The thread uses _server and a std::thread must not be destroyed while joinable, so it is joined
// before the members go.
TestServer::~TestServer() {
    Stop();
}

void TestServer::Get(const std::string& path, Handler handler) {
    _server->Get(path, Wrap(std::move(handler)));
}

void TestServer::Post(const std::string& path, Handler handler) {
    // Read the body through a content reader so multipart parts keep the order they were sent in.
    _server->Post(path, [this, handler = std::move(handler)](const httplib::Request& request,
                                                             httplib::Response& response,
                                                             const httplib::ContentReader& reader) {
        // The request is const and its body has not been read yet, so the body or files are filled
        // in on a copy, which is what gets recorded and handed on.
        httplib::Request copy = request;
        std::vector<httplib::MultipartFormData> parts;
        if (request.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData& header) {
                    // Called once at the start of a part; the content callback below may then run
                    // several times and adds each piece to the latest part.
                    parts.push_back(header);
                    return true;
                },
                [&](const char* data, size_t length) {
                    parts.back().content.append(data, length);
                    return true;
                });
            // Handlers look parts up by name in `files`, so it is rebuilt from the ordered list.
            copy.files.clear();
            for (const auto& part : parts) copy.files.emplace(part.name, part);
        } else {
            reader([&](const char* data, size_t length) {
                copy.body.append(data, length);
                return true;
            });
        }
        // A multipart request is recorded with its content in the parts and not in the body.
        Record(copy, parts);
        // An empty handler is allowed: the request is recorded and the response left as it was.
        if (handler) handler(copy, response);
    });
}

void TestServer::ServeText(const std::string& path, std::string body, std::string contentType) {
    // Registered through Get, so these requests are recorded as well.
    Get(path, [body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                             httplib::Response& response) {
        response.set_content(body, contentType.c_str());
    });
}

// The returned handler keeps `this`, which holds because a TestServer cannot be copied or moved.
TestServer::Handler TestServer::Wrap(Handler handler) {
    return
        [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            // GET requests have no parts to pass on.
            Record(request, {});
            if (handler) handler(request, response);
        };
}

void TestServer::Record(const httplib::Request& request,
                        const std::vector<httplib::MultipartFormData>& parts) {
    ReceivedRequest record;
    record.method = request.method;
    record.path = request.path;
    record.body = request.body;
    // Copied from the parsed parameters, so values are already percent-decoded and repeated names
    // are kept.
    record.query = {request.params.begin(), request.params.end()};
    record.headers = request.headers;
    for (const auto& part : parts)
        record.parts.push_back({part.name, part.filename, part.content_type, part.content});
    // The record is built before locking, so the mutex is held only for the append.
    std::lock_guard lock(_mutex);
    _requests.push_back(std::move(record));
}

void TestServer::Start() {
    // Binding before the thread starts makes the port known to url() as soon as Start returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("TestServer: cannot bind a loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits for the listening loop to report that it runs, checking every millisecond for up to
    // five seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("TestServer: did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TestServer::Stop() {
    // Covers a server that was never started and a second call, such as the destructor's after an
    // explicit Stop.
    if (!_thread.joinable()) return;
    // Must come before the join, since the thread returns only once listening ends.
    _server->stop();
    _thread.join();
}

std::string TestServer::url(const std::string& path) const {
    return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) + path;
}

// A copy, so the caller can read it while further requests arrive.
std::vector<ReceivedRequest> TestServer::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

size_t TestServer::requestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

int TestServer::ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to pick a free one, which getsockname then reads back into `address`.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("TestServer: cannot find a free port");
    }
    ::close(fd);
    // The port comes back in network byte order. It is no longer held once the socket is closed,
    // so use it promptly.
    return ntohs(address.sin_port);
}

}  // namespace morvella::test
