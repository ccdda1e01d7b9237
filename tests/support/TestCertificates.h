#pragma once
// A throw-away certificate authority for TLS tests and a server certificate it signed for
// 127.0.0.1 (the address only, so a client that checks the host refuses "localhost"). The
// authority's PEM file lets a client trust it (WebService::SetCaFile) while still checking
// peer and host.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>

namespace morvella::test {

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    /// The process's one set, made on first use.
    static const TestCertificates& Shared();

    X509* serverCertificate() const { return _serverCertificate; }
    EVP_PKEY* serverKey() const { return _serverKey; }
    /// The authority's certificate as a PEM file.
    const std::filesystem::path& caFile() const { return _caFile; }

private:
    EVP_PKEY* _caKey = nullptr;
    X509* _caCertificate = nullptr;
    EVP_PKEY* _serverKey = nullptr;
    X509* _serverCertificate = nullptr;
    std::filesystem::path _caFile;
};

}  // namespace morvella::test
