#pragma once
#include <string>

namespace testing_support {

// A test CA and certificates for loopback peers, in PEM files under `folder` (which must exist),
// valid for a day. Names are IP addresses ("127.0.0.1") or DNS names.
class TestCertificates {
public:
    struct Pair {
        std::string certFile, keyFile;
    };

    explicit TestCertificates(std::string folder);
    const std::string& caFile() const { return caCert_; }
    // A certificate for `name`, signed by the CA, or by itself when selfSigned.
    Pair Issue(const std::string& fileStem, const std::string& name, bool selfSigned = false) const;

private:
    std::string folder_, caCert_, caKey_;
};

}  // namespace testing_support
