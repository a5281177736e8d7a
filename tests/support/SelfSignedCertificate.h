#pragma once

#include <filesystem>

namespace test {

// A fresh key and a certificate for 127.0.0.1 signed by that key itself, written as PEM files
// into `folder`; no client trusts it.
struct SelfSignedCertificate {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;

    static SelfSignedCertificate Make(const std::filesystem::path& folder);
};

}  // namespace test
