/*
 * Builds a P-256 key and an X.509 certificate in memory with OpenSSL, signs the certificate with
 * that same key and writes both as PEM into the caller's folder. Make fills in the fields and the
 * extension, then signs, then writes the files. A failed check leaves as std::runtime_error, and
 * the owning pointers free the key and the certificate on that path too.
 */
#include "support/SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace test {
namespace {
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("self-signed certificate: ") + what);
}

// `write` returns OpenSSL's result, 1 for success. The file is closed before that result is
// checked, so a failed write does not leak the handle.
void WritePem(const std::filesystem::path& file, const std::function<int(FILE*)>& write) {
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr, "cannot write a file");
    int ok = write(out);
    std::fclose(out);
    Check(ok == 1, "cannot write PEM");
}
}  // namespace

SelfSignedCertificate SelfSignedCertificate::Make(const std::filesystem::path& folder) {
    Key key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "no key");
    Certificate certificate(X509_new());
    // The X.509 version field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600L * 24 * 365);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    Check(altName != nullptr, "no alternative name");
    X509_add_ext(certificate.get(), altName, -1);
    // X509_add_ext stored a copy, so this one is still owned here.
    X509_EXTENSION_free(altName);
    // The signature covers the fields set above, so any change to them must come before it.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "cannot sign");

    SelfSignedCertificate files{folder / "loopback-cert.pem", folder / "loopback-key.pem"};
    WritePem(files.certificateFile, [&](FILE* out) { return PEM_write_X509(out, certificate.get()); });
    WritePem(files.keyFile, [&](FILE* out) {
        // Without a cipher the key is written unencrypted, so loading it needs no passphrase.
        return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return files;
}

}  // namespace test
