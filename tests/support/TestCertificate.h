#pragma once
// A self-signed certificate and its key, made when a test asks for one (EC P-256, valid for
// "localhost" and 127.0.0.1), so TLS tests need no key material in the tree. Written to a PEM
// file that clients trust through their CA-file setting. Owned by the test; any thread.

#include <filesystem>
#include <string>

namespace TestSupport
{

class TestCertificate
{
public:
    // Makes a fresh key and certificate and writes the certificate to a file in the temp folder.
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::string& CertificatePem() const { return _certificatePem; }
    const std::string& PrivateKeyPem() const { return _privateKeyPem; }
    // The certificate as a PEM file (the file to trust).
    const std::filesystem::path& CertificateFile() const { return _certificateFile; }

private:
    std::string _certificatePem;
    std::string _privateKeyPem;
    std::filesystem::path _certificateFile;
};

} // namespace TestSupport
