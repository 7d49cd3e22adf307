// Self-signed certificates the library makes, as the openssl tool reads them: key kind and size,
// signature, names, dates, a chain that verifies with itself and a key that belongs to it.
#include "platform/crypto/SelfSignedCertificate.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace plat::crypto;

void writeText(const std::string& path, std::string_view text)
{
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

SelfSignedRequest printerRequest(KeyKind kind, int bits, SignatureHash hash)
{
    SelfSignedRequest r;
    r.kind = kind;
    r.bits = bits;
    r.hash = hash;
    r.commonName = "printer1";
    r.dnsNames = {"printer1", "printer1.shop.example"};
    r.ipAddresses = {"10.0.0.5"};
    r.notBefore = {2026, 12, 19, 0, 0, 0};
    r.validityYears = 3;
    return r;
}

struct KeyRow {
    KeyKind kind;
    int bits;
    SignatureHash hash;
    const char* keyText;         // in `openssl x509 -text`
    const char* signatureText;   // likewise
    const char* source;
};

// The printer's "KeySize" choices: RSA 1024 with SHA-1, RSA 2048 and 3072 and EC P-256 with
// SHA-256, RSA 4096 and EC P-384 with SHA-384, EC P-521 with SHA-512.
const KeyRow kKeyRows[] = {
    /* 0 */ {KeyKind::Rsa, 1024, SignatureHash::Sha1, "Public-Key: (1024 bit)", "sha1WithRSAEncryption",
             "RSA 1024bit - SHA-1"},
    /* 1 */
    {KeyKind::Rsa, 2048, SignatureHash::Sha256, "Public-Key: (2048 bit)", "sha256WithRSAEncryption",
     "RSA 2048bit - SHA-256"},
    /* 2 */
    {KeyKind::Rsa, 3072, SignatureHash::Sha256, "Public-Key: (3072 bit)", "sha256WithRSAEncryption",
     "RSA 3072bit - SHA-256"},
    /* 3 */
    {KeyKind::Ec, 256, SignatureHash::Sha256, "NIST CURVE: P-256", "ecdsa-with-SHA256",
     "EC 256bit - SHA-256"},
    /* 4 */
    {KeyKind::Rsa, 4096, SignatureHash::Sha384, "Public-Key: (4096 bit)", "sha384WithRSAEncryption",
     "RSA 4096bit - SHA-384"},
    /* 5 */
    {KeyKind::Ec, 384, SignatureHash::Sha384, "NIST CURVE: P-384", "ecdsa-with-SHA384",
     "EC 384bit - SHA-384"},
    /* 6 */
    {KeyKind::Ec, 521, SignatureHash::Sha512, "NIST CURVE: P-521", "ecdsa-with-SHA512",
     "EC 521bit - SHA-512"},
};

TEST(SelfSignedCertificate, EveryKeyChoiceAsTheOpensslToolReadsIt)
{
    plat::testing::TempFolder folder("selfsigned");
    for (std::size_t i = 0; i < std::size(kKeyRows); ++i) {
        const KeyRow& row = kKeyRows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " (" + row.source + ")");
        const SelfSignedCertificate made =
            makeSelfSignedCertificate(printerRequest(row.kind, row.bits, row.hash));
        ASSERT_EQ(made.error, MakeCertError::None) << makeCertErrorText(made.error);
        const std::string cert = folder.at("cert.pem"), key = folder.at("key.pem");
        writeText(cert, made.certificate.pem());
        writeText(key, made.key.pem().view());

        const std::string text = certtest::run("openssl x509 -noout -text -in " + cert);
        for (const char* expected :
             {row.keyText, row.signatureText, "Subject: CN = printer1", "Issuer: CN = printer1",
              "DNS:printer1, DNS:printer1.shop.example, IP Address:10.0.0.5",
              "Not Before: Dec 19 00:00:00 2026 GMT", "Not After : Dec 19 00:00:00 2029 GMT",
              "TLS Web Server Authentication", "CA:FALSE"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
        // A 1024-bit key with SHA-1 is below the tool's default security level; the chain itself
        // must still verify.
        const std::string level = row.bits == 1024 ? " -auth_level 0" : "";
        EXPECT_NE(certtest::run("openssl verify" + level + " -CAfile " + cert + " " + cert).find(": OK"),
                  std::string::npos);
        const std::string fromKey = certtest::run("openssl pkey -pubout -in " + key);
        EXPECT_FALSE(fromKey.empty());
        EXPECT_EQ(fromKey, certtest::run("openssl x509 -noout -pubkey -in " + cert));
        EXPECT_TRUE(keyMatchesCertificate(made.key, made.certificate));
    }
}

TEST(SelfSignedCertificate, SerialIsRandomAndPositive)
{
    SelfSignedRequest r = printerRequest(KeyKind::Ec, 256, SignatureHash::Sha256);
    const CertDetails a = makeSelfSignedCertificate(r).certificate.details();
    const CertDetails b = makeSelfSignedCertificate(r).certificate.details();
    EXPECT_EQ(a.serialNumber.size(), 32u) << a.serialNumber;
    EXPECT_NE(a.serialNumber, b.serialNumber);
    const char top = a.serialNumber.front();
    EXPECT_TRUE(top >= '4' && top <= '7') << a.serialNumber;
}

struct RequestRow {
    void (*change)(SelfSignedRequest&);
    MakeCertError error;
    const char* notAfter;   // when made: the detail text
    const char* source;
};

const RequestRow kRequestRows[] = {
    /*  0 */ {[](SelfSignedRequest& r) { r.bits = 512; }, MakeCertError::KeySize, "",
              "RSA sizes 1024 to 4096"},
    /*  1 */
    {[](SelfSignedRequest& r) { r.kind = KeyKind::Ec, r.bits = 224; }, MakeCertError::KeySize, "",
     "EC curves P-256, P-384, P-521"},
    /*  2 */
    {[](SelfSignedRequest& r) { r.commonName.clear(); }, MakeCertError::CommonName, "",
     "a subject needs a name"},
    /*  3 */
    {[](SelfSignedRequest& r) { r.commonName = std::string(65, 'a'); }, MakeCertError::CommonName, "",
     "X.520 upper bound of 64 characters"},
    /*  4 */
    {[](SelfSignedRequest& r) { r.commonName = std::string(64, 'a'); }, MakeCertError::None,
     "2029-12-19 00:00:00", "64 characters are allowed"},
    /*  5 */
    {[](SelfSignedRequest& r) { r.commonName = "printer\xff"; }, MakeCertError::CommonName, "",
     "the name must be UTF-8"},
    /*  6 */
    {[](SelfSignedRequest& r) { r.dnsNames = {""}; }, MakeCertError::AltName, "", "a DNS name is not empty"},
    /*  7 */
    {[](SelfSignedRequest& r) {
         r.dnsNames = {"dr\xc3\xbc"
                       "ck"};
     },
     MakeCertError::AltName, "", "DNS names are ASCII"},
    /*  8 */
    {[](SelfSignedRequest& r) { r.ipAddresses = {"300.1.1.1"}; }, MakeCertError::AltName, "",
     "an IPv4 octet is at most 255"},
    /*  9 */
    {[](SelfSignedRequest& r) {
         r.notBefore = {2026, 2, 30};
     },
     MakeCertError::NotBefore, "", "February has no 30th"},
    /* 10 */
    {[](SelfSignedRequest& r) {
         r.notBefore = {1949, 12, 31};
     },
     MakeCertError::NotBefore, "", "certificate times start in 1950"},
    /* 11 */
    {[](SelfSignedRequest& r) { r.notBefore.hour = 24; }, MakeCertError::NotBefore, "", "hours 0 to 23"},
    /* 12 */
    {[](SelfSignedRequest& r) { r.validityYears = 0; }, MakeCertError::Validity, "", "at least a year"},
    /* 13 */
    {[](SelfSignedRequest& r) { r.validityYears = 101; }, MakeCertError::Validity, "", "at most 100 years"},
    /* 14 */
    {[](SelfSignedRequest& r) {
         r.notBefore = {9998, 1, 1};
     },
     MakeCertError::Validity, "", "GeneralizedTime ends with 9999"},
    /* 15 */
    {[](SelfSignedRequest& r) { r.notBefore = {2028, 2, 29, 12, 30, 15}, r.validityYears = 1; },
     MakeCertError::None, "2029-02-28 12:30:15", "a leap day a year on is the last of February"},
    /* 16 */
    {[](SelfSignedRequest& r) {
         r.notBefore = {2048, 6, 1}, r.validityYears = 10;
     },
     MakeCertError::None, "2058-06-01 00:00:00", "UTCTime before, GeneralizedTime after 2050"},
    /* 17 */
    {[](SelfSignedRequest& r) { r.dnsNames.clear(), r.ipAddresses.clear(); }, MakeCertError::None,
     "2029-12-19 00:00:00", "no alternative names at all"},
};

TEST(SelfSignedCertificate, RequestsOutsideTheChoicesAreRefused)
{
    for (std::size_t i = 0; i < std::size(kRequestRows); ++i) {
        const RequestRow& row = kRequestRows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " (" + row.source + ")");
        SelfSignedRequest r = printerRequest(KeyKind::Ec, 256, SignatureHash::Sha256);
        row.change(r);
        const SelfSignedCertificate made = makeSelfSignedCertificate(r);
        EXPECT_EQ(made.error, row.error) << makeCertErrorText(made.error);
        EXPECT_EQ(made.certificate.valid(), row.error == MakeCertError::None);
        EXPECT_EQ(made.key.valid(), row.error == MakeCertError::None);
        if (made.certificate.valid()) {
            EXPECT_EQ(made.certificate.details().notAfter, row.notAfter);
        }
    }
}

}   // namespace
