// The certificate readers against files the openssl tool makes, and its own description of them.
#include "platform/crypto/Certificate.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <sstream>

namespace {

using namespace plat::crypto;
using Bytes = std::vector<std::uint8_t>;

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "Dec 19 12:00:00 2026 GMT" as "2026-12-19 12:00:00".
std::string opensslDate(const std::string& value)
{
    std::tm tm{};
    if (!strptime(value.c_str(), "%b %d %H:%M:%S %Y GMT", &tm)) return "unreadable: " + value;
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

class CertificateFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_files = new certtest::TestCertFiles; }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    static Bytes file(const std::string& name) { return s_files->file(name); }
    static std::string path(const std::string& name) { return s_files->path(name); }

    static certtest::TestCertFiles* s_files;
};
certtest::TestCertFiles* CertificateFiles::s_files = nullptr;

TEST_F(CertificateFiles, DetailsMatchTheOpensslTool)
{
    const Bytes pem = file("client.pem");
    auto list = readCertificates(pem.data(), pem.size());
    ASSERT_EQ(list.error, CertError::None);
    ASSERT_EQ(list.certificates.size(), 1u);
    const CertDetails d = list.certificates[0].details();

    std::map<std::string, std::string> tool;
    std::istringstream lines(
        certtest::run("openssl x509 -noout -subject -issuer -dates -serial -fingerprint -sha256"
                      " -nameopt RFC2253 -in " +
                      path("client.pem")));
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos) tool[line.substr(0, eq)] = line.substr(eq + 1);

    EXPECT_EQ(d.subject, tool["subject"]);
    EXPECT_EQ(d.issuer, tool["issuer"]);
    EXPECT_EQ(d.issuer, "O=Suite\\, Test,CN=Test CA");   // RFC 2253: last RDN first, comma escaped
    EXPECT_EQ(d.notBefore, opensslDate(tool["notBefore"]));
    EXPECT_EQ(d.notAfter, opensslDate(tool["notAfter"]));
    EXPECT_EQ(d.serialNumber, tool["serial"]);
    EXPECT_EQ(d.serialNumber, "1234ABCD");
    EXPECT_EQ(d.fingerprint, tool["sha256 Fingerprint"]);
    EXPECT_EQ(d.version, "3");
    EXPECT_EQ(d.signatureAlgorithm, "ecdsa-with-SHA256");
    EXPECT_EQ(d.subjectPublicKeyInfo, "id-ecPublicKey 256 bit");
    EXPECT_EQ(d.keyUsage, "Digital Signature");
    EXPECT_FALSE(d.isCa);

    auto ca = readCertificates(file("ca.pem").data(), file("ca.pem").size());
    ASSERT_EQ(ca.error, CertError::None);
    const CertDetails c = ca.certificates[0].details();
    EXPECT_TRUE(c.isCa);
    EXPECT_EQ(c.keyUsage, "Certificate Sign, CRL Sign");

    // DER and PEM of one certificate are the same certificate; PEM written back reads again.
    const Bytes der = file("client.der");
    auto fromDer = readCertificates(der.data(), der.size());
    ASSERT_EQ(fromDer.error, CertError::None);
    EXPECT_EQ(fromDer.certificates[0].der(), der);
    EXPECT_EQ(list.certificates[0].pem(), std::string(pem.begin(), pem.end()));
}

TEST_F(CertificateFiles, CertificateFilesAreCheckedWhole)
{
    const Bytes pem = file("client.pem"), der = file("client.der"), ca = file("ca.pem");
    struct Row {
        Bytes input;
        CertError expected;
        std::size_t count;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {pem, CertError::None, 1, "one PEM block"},
        /* 1 */
        {text("\r\n  ") + pem + ca + text("\n\n"), CertError::None, 2, "blocks with whitespace around"},
        /* 2 */ {der, CertError::None, 1, "one DER certificate"},
        /* 3 */ {text("hello, this is text\n"), CertError::NotCertificate, 0, "text"},
        /* 4 */ {Bytes(der.begin(), der.end() - 20), CertError::NotCertificate, 0, "truncated DER"},
        /* 5 */ {der + text("x"), CertError::TrailingBytes, 0, "DER with a trailing byte"},
        /* 6 */ {pem + text("garbage\n"), CertError::TrailingBytes, 0, "PEM with trailing garbage"},
        /* 7 */ {text("intro\n") + pem, CertError::NotCertificate, 0, "text before the block"},
        /* 8 */ {{}, CertError::Empty, 0, "empty"},
        /* 9 */ {Bytes(kMaxCertInput + 1, ' '), CertError::TooLarge, 0, "over 1 MiB"},
        /* 10 */ {file("client.key"), CertError::NotCertificate, 0, "a key, not a certificate"},
        /* 11 */
        {Bytes(pem.begin(), pem.end() - 30), CertError::NotCertificate, 0, "PEM without its end line"},
        /* 12 */ {pem + file("client.key"), CertError::TrailingBytes, 0, "a key after the certificate"},
        /* 13 */ {file("plain.p12"), CertError::NotCertificate, 0, "a PKCS#12 file"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto r = readCertificates(rows[i].input.data(), rows[i].input.size());
        EXPECT_EQ(r.error, rows[i].expected)
            << "row " << i << " " << rows[i].why << ": " << certErrorText(r.error);
        EXPECT_EQ(r.certificates.size(), rows[i].count) << "row " << i;
    }
}

TEST_F(CertificateFiles, PrivateKeysUnencryptedOnlyAndMatched)
{
    const Bytes key = file("client.key");
    struct Row {
        Bytes input;
        CertError expected;
        bool matchesClient;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {key, CertError::None, true, "PKCS#8 PEM"},
        /* 1 */ {file("client.key.der"), CertError::None, true, "PKCS#8 DER"},
        /* 2 */ {file("rsa.key"), CertError::None, false, "traditional RSA PEM, another key"},
        /* 3 */ {file("foreign.key"), CertError::None, false, "a foreign key"},
        /* 4 */ {file("enc.key"), CertError::EncryptedKey, false, "encrypted PKCS#8 PEM"},
        /* 5 */ {file("enc.key.der"), CertError::EncryptedKey, false, "encrypted PKCS#8 DER"},
        /* 6 */
        {file("rsa-enc.key"), CertError::EncryptedKey, false, "traditional PEM with an encryption header"},
        /* 7 */ {file("client.pem"), CertError::NotKey, false, "a certificate"},
        /* 8 */ {key + key, CertError::TrailingBytes, false, "two keys"},
        /* 9 */ {key + text("x"), CertError::TrailingBytes, false, "trailing garbage"},
        /* 10 */ {text("key\n"), CertError::NotKey, false, "text"},
        /* 11 */ {{}, CertError::Empty, false, "empty"},
    };
    const Bytes pem = file("client.pem");
    const Certificate client = readCertificates(pem.data(), pem.size()).certificates.at(0);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto r = readPrivateKey(rows[i].input.data(), rows[i].input.size());
        EXPECT_EQ(r.error, rows[i].expected)
            << "row " << i << " " << rows[i].why << ": " << certErrorText(r.error);
        EXPECT_EQ(r.key.valid(), r.error == CertError::None) << "row " << i;
        EXPECT_EQ(keyMatchesCertificate(r.key, client), rows[i].matchesClient) << "row " << i;
    }
    // The key written out is unencrypted PKCS#8 that reads back to the same key.
    auto k = readPrivateKey(key.data(), key.size());
    const SecretBytes out = k.key.pem();
    EXPECT_EQ(out.view().substr(0, 27), "-----BEGIN PRIVATE KEY-----");
    auto again = readPrivateKey(out.data(), out.size());
    EXPECT_TRUE(keyMatchesCertificate(again.key, client));
}

TEST_F(CertificateFiles, Pkcs12OpensWithItsPasswordOnly)
{
    struct Row {
        const char* file;
        const char* password;
        CertError expected;
        std::size_t chain;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {"plain.p12", "hello", CertError::None, 1, "current algorithms, CA inside"},
        /* 1 */ {"legacy.p12", "hello", CertError::None, 0, "legacy algorithms"},
        /* 2 */ {"plain.p12", "hellO", CertError::WrongPassword, 0, "wrong password"},
        /* 3 */ {"legacy.p12", "", CertError::WrongPassword, 0, "empty password"},
        /* 4 */ {"nokey.p12", "hello", CertError::IncompletePkcs12, 0, "no key inside"},
        /* 5 */ {"client.pem", "hello", CertError::NotPkcs12, 0, "a PEM certificate"},
    };
    const Bytes pem = file("client.pem");
    const std::string clientDer = [&] {
        auto d = readCertificates(pem.data(), pem.size()).certificates.at(0).der();
        return std::string(d.begin(), d.end());
    }();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Bytes input = file(rows[i].file);
        auto r = openPkcs12(input.data(), input.size(), rows[i].password);
        EXPECT_EQ(r.error, rows[i].expected)
            << "row " << i << " " << rows[i].why << ": " << certErrorText(r.error);
        EXPECT_EQ(r.chain.size(), rows[i].chain) << "row " << i;
        if (rows[i].expected != CertError::None) {
            EXPECT_FALSE(r.certificate.valid() || r.key.valid()) << "row " << i;
            continue;
        }
        auto der = r.certificate.der();
        EXPECT_EQ(std::string(der.begin(), der.end()), clientDer) << "row " << i;
        EXPECT_TRUE(keyMatchesCertificate(r.key, r.certificate)) << "row " << i;
    }
    const Bytes p12 = file("plain.p12");
    EXPECT_EQ(openPkcs12(p12.data(), p12.size() - 1, "hello").error, CertError::NotPkcs12);
    const Bytes longer = p12 + text("x");
    EXPECT_EQ(openPkcs12(longer.data(), longer.size(), "hello").error, CertError::TrailingBytes);
}

}   // namespace
