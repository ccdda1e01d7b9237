/*
 * Builds a small chain of trust in memory: an authority that signs itself, then a server
 * certificate signed with the authority's key. The authority's certificate is also written to a
 * temporary PEM file, which lasts as long as the object. The order matters, because the server
 * certificate takes its issuer name and key identifier from the finished authority.
 */
#include "support/TestCertificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace morvella::test {
namespace {

// Parses the extension from OpenSSL's text form. Values such as "hash" and "keyid" are worked out
// from the certificates in the context, so those must already have their keys.
void AddExtension(X509* certificate, X509* issuer, int id, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
    if (!extension) throw std::runtime_error("TestCertificates: bad extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// Returns an unsigned certificate with no issuer, which the caller completes, signs and frees.
X509* MakeCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Starts an hour in the past, so a small clock difference does not make it not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    return certificate;
}

}  // namespace

TestCertificates::TestCertificates() {
    _caKey = EVP_EC_gen("P-256");
    _serverKey = EVP_EC_gen("P-256");
    if (!_caKey || !_serverKey) throw std::runtime_error("TestCertificates: cannot make keys");

    _caCertificate = MakeCertificate(_caKey, "Morvella Test Authority", 1);
    // Issuer and subject are the same name, which marks a root.
    X509_set_issuer_name(_caCertificate, X509_get_subject_name(_caCertificate));
    AddExtension(_caCertificate, _caCertificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(_caCertificate, _caCertificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Must be in place before the server's authority key identifier is made, since "keyid" copies
    // it from the issuer.
    AddExtension(_caCertificate, _caCertificate, NID_subject_key_identifier, "hash");
    // The signature covers the extensions, so signing comes after the last of them.
    X509_sign(_caCertificate, _caKey, EVP_sha256());

    _serverCertificate = MakeCertificate(_serverKey, "127.0.0.1", 2);
    X509_set_issuer_name(_serverCertificate, X509_get_subject_name(_caCertificate));
    AddExtension(_serverCertificate, _caCertificate, NID_basic_constraints, "CA:FALSE");
    // Clients match an IP address against this entry, so the common name alone would not do.
    AddExtension(_serverCertificate, _caCertificate, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(_serverCertificate, _caCertificate, NID_ext_key_usage, "serverAuth");
    AddExtension(_serverCertificate, _caCertificate, NID_authority_key_identifier, "keyid");
    X509_sign(_serverCertificate, _caKey, EVP_sha256());

    // The process id keeps test processes running side by side from overwriting each other's file.
    _caFile =
        std::filesystem::temp_directory_path() / ("morvella-test-ca-" + std::to_string(::getpid()) + ".pem");
    std::FILE* file = std::fopen(_caFile.c_str(), "wb");
    if (!file || PEM_write_X509(file, _caCertificate) != 1) {
        if (file) std::fclose(file);
        throw std::runtime_error("TestCertificates: cannot write the authority's file");
    }
    std::fclose(file);
}

TestCertificates::~TestCertificates() {
    std::error_code code;
    // The overload with an error code does not throw when the file is already gone, as a
    // destructor needs.
    std::filesystem::remove(_caFile, code);
    X509_free(_serverCertificate);
    X509_free(_caCertificate);
    EVP_PKEY_free(_serverKey);
    EVP_PKEY_free(_caKey);
}

const TestCertificates& TestCertificates::Shared() {
    static TestCertificates certificates;
    return certificates;
}

}  // namespace morvella::test
