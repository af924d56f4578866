/*
 * Builds a self-signed certificate in memory with OpenSSL, keeps it and its key as PEM text, and
 * writes the certificate alone to a temporary file that lasts as long as the object. The steps in
 * the constructor are ordered: the subject is finished before it is copied as issuer, and signing
 * comes after every field and extension is set.
 */
#include "support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace TestSupport
{

namespace
{
struct Deleter
{
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(X509* certificate) const { X509_free(certificate); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(X509_EXTENSION* extension) const { X509_EXTENSION_free(extension); }
};

// Throws from the constructor; the unique_ptrs there free the OpenSSL objects made so far.
void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("[TestCertificate] ") + what + " failed");
}

// The pointer leads into the BIO's own memory, which has no terminating zero, so the text is
// copied by length before the BIO is freed.
std::string ReadBio(BIO* bio)
{
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

void AddExtension(X509* certificate, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is given as both issuer and subject, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, Deleter> extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    Check(extension != nullptr, "making an extension");
    // OpenSSL adds a copy, so the extension made here is still freed by its unique_ptr; -1 puts it
    // at the end.
    Check(X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}
} // namespace

TestCertificate::TestCertificate()
{
    std::unique_ptr<EVP_PKEY, Deleter> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "making the key");
    std::unique_ptr<X509, Deleter> certificate(X509_new());
    Check(certificate != nullptr, "making the certificate");
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    static std::atomic<long> serial{1};
    const long number = serial++;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), number);
    // Starts an hour in the past, so a clock slightly behind still accepts it, and ends 604800
    // seconds, or seven days, from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    // A name of its own: a bundle of several of these (one authority file for a server's routes and socket) is
    // searched by name, and one shared name would find the first certificate for every peer.
    const std::string organisation = "birdtown test " + std::to_string(::getpid()) + "-" + std::to_string(number);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(organisation.c_str()),
                               -1, -1, 0);
    // Copies the name as it stands, so an entry added to the subject later would make the two
    // differ and the certificate no longer self-issued.
    X509_set_issuer_name(certificate.get(), name);
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients that connect by address need the IP entry; a DNS entry does not match an address.
    AddExtension(certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    // X509_sign returns the signature's size, so success is any value above zero, not 1.
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing the certificate");

    std::unique_ptr<BIO, Deleter> certificateBio(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certificateBio.get(), certificate.get()) == 1, "writing the certificate");
    _certificatePem = ReadBio(certificateBio.get());
    std::unique_ptr<BIO, Deleter> keyBio(BIO_new(BIO_s_mem()));
    // No cipher is given, so the key text is unencrypted and loads without a password.
    Check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1,
          "writing the key");
    _privateKeyPem = ReadBio(keyBio.get());

    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter does so for
    // certificates within one.
    _certificateFile = std::filesystem::temp_directory_path() /
                       ("birdtown-test-cert-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem");
    std::ofstream out(_certificateFile, std::ios::binary | std::ios::trunc);
    out << _certificatePem;
    Check(static_cast<bool>(out), "writing the certificate file");
}

TestCertificate::~TestCertificate()
{
    std::error_code ignored;
    std::filesystem::remove(_certificateFile, ignored);
}

} // namespace TestSupport
