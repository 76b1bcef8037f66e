/*
 * Makes P-256 keys and X.509 certificates with OpenSSL and stores them as PEM files. The
 * constructor writes a CA certificate and its key, and Issue reads both back to sign a new
 * certificate, so the two files must stay in place between calls. A self-signed certificate needs
 * neither. Failures to make a key, or to read or write a file, throw std::runtime_error.
 */
#include "tests/support/TestCertificates.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace testing_support {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Cert = std::unique_ptr<X509, decltype(&X509_free)>;

void Write(const std::string& path, const std::function<int(FILE*)>& write) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // The PEM writers return 1 on success. The result is kept until the file is closed, because
    // buffered bytes may fail to reach the disk as late as fclose.
    bool ok = f && write(f) == 1;
    if (!f || std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) throw std::runtime_error("cannot make a test key");
    return key;
}

// Signed by issuer (itself when issuerCert is null).
Cert MakeCert(const std::string& name, EVP_PKEY* key, bool ca, X509* issuerCert, EVP_PKEY* issuerKey,
              long serial) {
    Cert cert(X509_new(), X509_free);
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Starting a minute in the past keeps a peer whose clock is slightly behind from finding the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    // For a self-signed certificate the issuer is the certificate itself, so its subject name must
    // already be set when it is copied as the issuer name.
    X509* issuer = issuerCert ? issuerCert : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer));
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert.get(), nullptr, nullptr, 0);
    bool ip = name.find_first_not_of("0123456789.") == std::string::npos;
    std::string san = (ip ? "IP:" : "DNS:") + name;
    for (auto [nid, value] :
         {std::pair{NID_subject_alt_name, san.c_str()},
          std::pair{NID_basic_constraints, ca ? "critical,CA:TRUE" : "critical,CA:FALSE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext stores a copy, so the extension made here still has to be freed.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

void Save(const std::string& certPath, X509* cert, const std::string& keyPath, EVP_PKEY* key) {
    Write(certPath, [&](FILE* f) { return PEM_write_X509(f, cert); });
    Write(keyPath,
          [&](FILE* f) { return PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

}  // namespace

TestCertificates::TestCertificates(std::string folder)
    : folder_(std::move(folder)), caCert_(folder_ + "/ca.pem"), caKey_(folder_ + "/ca-key.pem") {
    Key key = NewKey();
    Cert cert = MakeCert("Jellybox Test CA", key.get(), true, nullptr, nullptr, 1);
    Save(caCert_, cert.get(), caKey_, key.get());
}

TestCertificates::Pair TestCertificates::Issue(const std::string& stem, const std::string& name,
                                               bool selfSigned) const {
    Pair out{folder_ + "/" + stem + ".pem", folder_ + "/" + stem + "-key.pem"};
    Key key = NewKey();
    if (selfSigned) {
        // Its own CA, as a self-signed server certificate is.
        Cert cert = MakeCert(name, key.get(), true, nullptr, nullptr, 2);
        Save(out.certFile, cert.get(), out.keyFile, key.get());
        return out;
    }
    FILE* f = std::fopen(caCert_.c_str(), "rb");
    // The unique_ptr takes a null when the file is missing or unreadable; both results are checked
    // together below.
    Cert ca(f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr, X509_free);
    if (f) std::fclose(f);
    f = std::fopen(caKey_.c_str(), "rb");
    Key caKey(f ? PEM_read_PrivateKey(f, nullptr, nullptr, nullptr) : nullptr, EVP_PKEY_free);
    if (f) std::fclose(f);
    if (!ca || !caKey) throw std::runtime_error("cannot read the test CA");
    Cert cert = MakeCert(name, key.get(), false, ca.get(), caKey.get(), 3);
    Save(out.certFile, cert.get(), out.keyFile, key.get());
    return out;
}

}  // namespace testing_support
