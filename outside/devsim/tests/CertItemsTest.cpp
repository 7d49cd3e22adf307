// The printer's certificate items (GS ( y fn 0x20 to 0x22 with the category "Network"): opened,
// checked, unpacked and reported under the status keys; refused ones change nothing.
#include "outside/devsim/CertItems.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/SettingsExchange.h"
#include "platform/crypto/tests/TestCertFiles.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <fstream>
#include <map>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::string kPhrase = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";

Bytes command(std::uint8_t fn, const std::string& data = {})
{
    size_t k = data.size() + 1;
    std::string all = std::string("\x1D(y") + static_cast<char>(k & 0xFF) + static_cast<char>(k >> 8) +
        static_cast<char>(fn) + data;
    return Bytes(all.begin(), all.end());
}

Bytes stage(std::uint32_t offset, const std::string& text)
{
    std::string d;
    for (int i = 0; i < 4; ++i) d += static_cast<char>((offset >> (8 * i)) & 0xFF);
    return command(0x10, d + text);
}

std::string envelope(const std::string& plain, const std::string& phrase = kPhrase)
{
    const unsigned char salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned char key[32], iv[16];
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt, reinterpret_cast<const unsigned char*>(phrase.data()),
                   int(phrase.size()), 1, key, iv);
    std::string cipher(plain.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &n1,
                      reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(cipher.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    return "Salted__" + std::string(reinterpret_cast<const char*>(salt), 8) +
        cipher.substr(0, size_t(n1 + n2));
}

std::string open(const std::string& sealed)
{
    unsigned char key[32], iv[16];
    if (sealed.size() < 32) return "<short>";
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), reinterpret_cast<const unsigned char*>(sealed.data() + 8),
                   reinterpret_cast<const unsigned char*>(kPhrase.data()), int(kPhrase.size()), 1, key, iv);
    std::string out(sealed.size(), '\0');
    int n1 = 0, n2 = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                      reinterpret_cast<const unsigned char*>(sealed.data() + 16), int(sealed.size() - 16));
    const bool ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out.substr(0, size_t(n1 + n2)) : "<unopened>";
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : bytes) {
        h += digits[c >> 4];
        h += digits[c & 15];
    }
    return h;
}

std::string text(const std::vector<std::uint8_t>& b) { return std::string(b.begin(), b.end()); }

class CertItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_files = new certtest::TestCertFiles; }
    static void TearDownTestSuite()
    {
        delete s_files;
        s_files = nullptr;
    }
    void SetUp() override
    {
        devsim::Options o;
        o.modelsFolder = POS_BIN_DIR "/devsim-models";
        printer = devsim::Printer::create("RC80T", o);
        ASSERT_TRUE(printer);
    }
    std::string ask(const Bytes& b)
    {
        printer->receive(b.data(), b.size());
        std::string reply;
        std::uint8_t c = 0;
        while (printer->pending() && printer->transmit(&c, 1, 0) == 1) {
            if (c == 0) break;
            reply += static_cast<char>(c);
        }
        return reply;
    }
    // Sends one item sealed as the pages seal it; the reply's status letter.
    char store(const std::string& item, const std::string& plain, const std::string& phrase = kPhrase)
    {
        ask(stage(0,
                  R"({"category":"Network","item":")" + item + R"(","data":")" +
                      hex(envelope(plain, phrase)) + "\"}"));
        return ask(command(0x20)).substr(0, 3).back();
    }
    char remove(const std::string& item)
    {
        return ask(command(0x22, R"({"category":"Network","item":")" + item + "\"}")).substr(0, 3).back();
    }
    std::string item(const std::string& name) const
    {
        auto b = devsim::blockData(*printer, "Network", name);
        return b ? open(*b) : "<none>";
    }
    std::string status(const std::string& slot, const std::string& key) const
    {
        return printer->setting("Setting/CertSts/OwnCert/Ipsec/" + slot + "/" + key).value_or("<none>");
    }
    static std::string file(const std::string& name) { return text(s_files->file(name)); }

    static certtest::TestCertFiles* s_files;
    std::unique_ptr<devsim::Printer> printer;
};
certtest::TestCertFiles* CertItems::s_files = nullptr;

TEST_F(CertItems, CertificateAndKeyAreCheckedAndReported)
{
    ASSERT_EQ(store("OwnCertIpsecClientCertPem", file("client.pem")), '0');
    ASSERT_EQ(store("OwnCertIpsecClientCertKeyPem", file("client.key")), '0');
    ASSERT_EQ(store("OwnCertIpsecCaCert1Pem", file("ca.pem")), '0');
    EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem"));
    EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem"), file("client.key"));
    EXPECT_EQ(status("ClientCert", "Status"), "Unused");
    EXPECT_EQ(status("ClientCert", "Subject"), "O=Suite,CN=printer.test");
    EXPECT_EQ(status("ClientCert", "Issuer"), "O=Suite\\, Test,CN=Test CA");
    EXPECT_EQ(status("ClientCert", "SerialNumber"), "1234ABCD");
    EXPECT_EQ(status("CACert1", "Subject"), "O=Suite\\, Test,CN=Test CA");
    EXPECT_EQ(status("ClientCert", "NotAfter").size(), 19u);   // "YYYY-MM-DD hh:mm:ss"
    const std::string fingerprint =
        certtest::run("openssl x509 -noout -fingerprint -sha256 -in " + s_files->path("client.pem"));
    EXPECT_EQ("sha256 Fingerprint=" + status("ClientCert", "Fingerprint") + "\n", fingerprint);

    // Deleting the certificate resets its status; a second delete finds nothing.
    EXPECT_EQ(remove("OwnCertIpsecClientCertPem"), '0');
    EXPECT_EQ(status("ClientCert", "Status"), "No Certificate");
    EXPECT_EQ(status("ClientCert", "Subject"), "");
    EXPECT_EQ(remove("OwnCertIpsecClientCertPem"), 'N');
    EXPECT_EQ(status("CACert1", "Status"), "Unused");
}

TEST_F(CertItems, Pkcs12IsUnpackedIntoCertificateAndKey)
{
    for (const char* p12 : {"plain.p12", "legacy.p12"}) {
        const std::string sent = std::string("hello") + std::string(27, '\0') + file(p12);
        ASSERT_EQ(store("OwnCertIpsecClientCertPkcs12", sent), '0') << p12;
        EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem")) << p12;
        EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem").rfind("-----BEGIN PRIVATE KEY-----", 0), 0u) << p12;
        EXPECT_EQ(item("OwnCertIpsecClientCertPkcs12"), "<none>") << p12 << ": the password is not kept";
        EXPECT_EQ(status("ClientCert", "Subject"), "O=Suite,CN=printer.test") << p12;
    }
}

TEST_F(CertItems, BadItemsAreRefusedAndChangeNothing)
{
    ASSERT_EQ(store("OwnCertIpsecClientCertPem", file("client.pem")), '0');
    const std::string der = file("client.der");
    struct Row {
        const char* item;
        std::string plain;
        std::string phrase;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {"OwnCertIpsecCaCert1Pem", "just text\n", kPhrase, "text"},
        /* 1 */ {"OwnCertIpsecCaCert1Pem", der.substr(0, der.size() - 10), kPhrase, "truncated DER"},
        /* 2 */ {"OwnCertIpsecCaCert1Pem", file("ca.pem") + "garbage", kPhrase, "PEM with trailing garbage"},
        /* 3 */ {"OwnCertIpsecCaCert1Pem", "", kPhrase, "empty"},
        /* 4 */ {"OwnCertIpsecClientCertKeyPem", file("enc.key"), kPhrase, "encrypted key"},
        /* 5 */ {"OwnCertIpsecClientCertKeyPem", file("foreign.key"), kPhrase, "foreign key"},
        /* 6 */
        {"OwnCertIpsecClientCertPkcs12", "hellO" + std::string(27, '\0') + file("plain.p12"), kPhrase,
         "wrong PKCS#12 password"},
        /* 7 */ {"OwnCertIpsecClientCertPkcs12", file("plain.p12"), kPhrase, "no password block"},
        /* 8 */ {"OwnCertIpsecCaCert1Pem", file("ca.pem"), kPhrase + "x", "another pass phrase"},
        /* 9 */ {"OwnCertIpsecCaCert1Pkcs12", file("ca.pem"), kPhrase, "no such certificate item"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const char expected = i == 9 ? '0' : 'E';   // an item of another name is kept as sent
        EXPECT_EQ(store(rows[i].item, rows[i].plain, rows[i].phrase), expected)
            << "row " << i << " " << rows[i].why;
        EXPECT_EQ(item("OwnCertIpsecCaCert1Pem"), "<none>") << "row " << i;
        EXPECT_EQ(item("OwnCertIpsecClientCertKeyPem"), "<none>") << "row " << i;
        EXPECT_EQ(item("OwnCertIpsecClientCertPem"), file("client.pem")) << "row " << i;
        EXPECT_EQ(status("CACert1", "Status"), "No Certificate") << "row " << i;
    }
    // A key without a stored certificate has nothing to belong to.
    ASSERT_EQ(remove("OwnCertIpsecClientCertPem"), '0');
    EXPECT_EQ(store("OwnCertIpsecClientCertKeyPem", file("client.key")), 'E');
}

}   // namespace

namespace {

// The IPsec certificates' status follows what the settings use.
TEST(IpsecCertificateUse, UsedWhileAPolicyInUseAuthenticatesByCertificate)
{
    const std::string cfg = "Setting/IpsecCfg/", dp = cfg + "DefaultPolicy/", p1 = cfg + "Policy_1/";
    const std::string client = "Setting/CertSts/OwnCert/Ipsec/ClientCert/Status";
    const std::string ca1 = "Setting/CertSts/OwnCert/Ipsec/CACert1/Status";
    const std::map<std::string, std::string> base = {
        {cfg + "Ipsec_Select", "Enable"},
        {cfg + "PolicyIndex_IntSpec", "1,10"},
        {dp + "AccessControl_Select", "IPsec"},
        {dp + "IkeVersion_Select", "IKEv2"},
        {dp + "Ikev2/Remote/AuthenticationMethod_Select", "Certificate"},
        {p1 + "Policy_Select", "Enable"},
        {p1 + "AccessControl_Select", "Permit Access"},
        {p1 + "IkeVersion_Select", "IKEv1"},
        {p1 + "Ikev1/AuthenticationMethod_Select", "Certificate"},
        {client, "Unused"},
        {ca1, "No Certificate"},
    };
    struct Row {
        std::map<std::string, std::string> change;
        const char* client;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {{}, "Used", "the default policy's remote IKEv2 side"},
        /* 1 */ {{{cfg + "Ipsec_Select", "Disable"}}, "Unused", "IPsec off"},
        /* 2 */
        {{{dp + "IkeVersion_Select", "IKEv1"}},
         "Unused",
         "the certificate side is not of the chosen version"},
        /* 3 */ {{{dp + "AccessControl_Select", "Permit Access"}}, "Unused", "a policy without IPsec"},
        /* 4 */
        {{{dp + "AccessControl_Select", "Refuse Access"}, {p1 + "AccessControl_Select", "IPsec"}},
         "Used",
         "an enabled group policy"},
        /* 5 */
        {{{dp + "AccessControl_Select", "Refuse Access"},
          {p1 + "AccessControl_Select", "IPsec"},
          {p1 + "Policy_Select", "Disable"}},
         "Unused",
         "a disabled group policy"},
        /* 6 */ {{{client, "Used"}, {cfg + "Ipsec_Select", "Disable"}}, "Unused", "Used goes back to Unused"},
    };
    for (const Row& r : rows) {
        std::map<std::string, std::string> settings = base;
        for (const auto& [k, v] : r.change) settings[k] = v;
        const auto keys = devsim::ipsecCertificateUse([&](const std::string& k) {
            const auto it = settings.find(k);
            return it == settings.end() ? std::string() : it->second;
        });
        const int n = int(&r - rows);
        ASSERT_EQ(keys.count(client), 1u) << "row " << n;
        EXPECT_EQ(keys.at(client), r.client) << "row " << n << ": " << r.source;
        EXPECT_EQ(keys.count(ca1), 0u) << "row " << n << ": a slot without a certificate keeps its status";
    }
}

}   // namespace

namespace {

const std::string kRenewal = "Setting/CertCfg/SelfSignedCertUpdate/";
const std::string kSelfSignedStatus = "Setting/CertSts/SelfSignedCert/";

// A settings apply that carries renewal keys makes the printer's self-signed certificate.
class SelfSignedRenewal : public CertItems {
protected:
    // Applies the keys given as one request; the reply's status letter.
    char apply(const std::map<std::string, std::string>& keys)
    {
        // The request goes as the nested tree the pages send.
        std::map<std::string, devsim::SettingValue> tree;
        for (const auto& [path, value] : keys) tree[path].value = value;
        ask(stage(0, devsim::settingsToJson(tree)));
        return ask(command(0x11)).substr(0, 3).back();
    }
    std::map<std::string, std::string> renewal(const std::string& keySize, const std::string& names,
                                               const std::string& notBefore, const std::string& years)
    {
        return {{kRenewal + "KeySize", keySize},
                {kRenewal + "CommonName", names},
                {kRenewal + "NotBefore", notBefore},
                {kRenewal + "ValidityPreiod", years}};
    }
    std::string setting(const std::string& key) const { return printer->setting(key).value_or("<none>"); }
};

TEST_F(SelfSignedRenewal, ApplyWithRenewalKeysMakesTheCertificate)
{
    ASSERT_EQ(apply(renewal("EC 256bit - SHA-256", "printer1,10.0.0.5", "2026-12-19 00:00:00", "3")), '0');
    const std::string cert = item("SelfSignedCertPem"), key = item("SelfSignedCertKeyPem");
    ASSERT_EQ(cert.rfind("-----BEGIN CERTIFICATE-----", 0), 0u) << cert;
    ASSERT_EQ(key.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u) << "the key is kept sealed and opens";
    const auto stored = devsim::blockData(*printer, "Network", "SelfSignedCertKeyPem");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("PRIVATE KEY"), std::string::npos) << "kept only as an envelope";

    plat::testing::TempFolder folder("selfsigned");
    const std::string certPath = folder.at("cert.pem"), keyPath = folder.at("key.pem");
    std::ofstream(certPath) << cert;
    std::ofstream(keyPath) << key;
    const std::string text = certtest::run("openssl x509 -noout -text -in " + certPath);
    for (const char* expected : {"NIST CURVE: P-256", "ecdsa-with-SHA256", "Subject: CN = printer1",
                                 "DNS:printer1, IP Address:10.0.0.5", "Not Before: Dec 19 00:00:00 2026 GMT",
                                 "Not After : Dec 19 00:00:00 2029 GMT"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " not in\n" << text;
    EXPECT_NE(certtest::run("openssl verify -CAfile " + certPath + " " + certPath).find(": OK"),
              std::string::npos);
    EXPECT_EQ(certtest::run("openssl pkey -pubout -in " + keyPath),
              certtest::run("openssl x509 -noout -pubkey -in " + certPath));

    // The details in the certificate status forms; the server presents it.
    EXPECT_EQ(setting(kSelfSignedStatus + "Status"), "Used");
    EXPECT_EQ(setting(kSelfSignedStatus + "Subject"), "CN=printer1");
    EXPECT_EQ(setting(kSelfSignedStatus + "Issuer"), "CN=printer1");
    EXPECT_EQ(setting(kSelfSignedStatus + "NotBefore"), "2026-12-19 00:00:00");
    EXPECT_EQ(setting(kSelfSignedStatus + "NotAfter"), "2029-12-19 00:00:00");
    EXPECT_EQ(setting(kSelfSignedStatus + "SerialNumber").size(), 32u);
    EXPECT_EQ(setting(kRenewal + "CommonName"), "printer1,10.0.0.5");

    // Each renewal makes a new key; an apply without renewal keys keeps the certificate.
    ASSERT_EQ(apply(renewal("RSA 2048bit - SHA-256", "printer2", "2026-12-20 00:00:00", "1")), '0');
    const std::string second = item("SelfSignedCertPem");
    EXPECT_NE(second, cert);
    EXPECT_EQ(setting(kSelfSignedStatus + "SubjectPublicKeyInfo"), "rsaEncryption 2048 bit");
    ASSERT_EQ(apply({{"Setting/SslTlsCfg/RedirectHTTPS_Select", "Enable"}}), '0');
    EXPECT_EQ(item("SelfSignedCertPem"), second);
}

// Every key size text the printer offers names its key and hash.
TEST_F(SelfSignedRenewal, EveryKeySizeMakesItsKeyAndHash)
{
    const struct {
        const char* keySize;
        const char* publicKey;
        const char* signature;
    } rows[] = {
        /* 0 */ {"RSA 1024bit - SHA-1", "rsaEncryption 1024 bit", "sha1WithRSAEncryption"},
        /* 1 */ {"RSA 2048bit - SHA-256", "rsaEncryption 2048 bit", "sha256WithRSAEncryption"},
        /* 2 */ {"RSA 3072bit - SHA-256", "rsaEncryption 3072 bit", "sha256WithRSAEncryption"},
        /* 3 */ {"EC 256bit - SHA-256", "id-ecPublicKey 256 bit", "ecdsa-with-SHA256"},
        /* 4 */ {"RSA 4096bit - SHA-384", "rsaEncryption 4096 bit", "sha384WithRSAEncryption"},
        /* 5 */ {"EC 384bit - SHA-384", "id-ecPublicKey 384 bit", "ecdsa-with-SHA384"},
        /* 6 */ {"EC 521bit - SHA-512", "id-ecPublicKey 521 bit", "ecdsa-with-SHA512"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        ASSERT_EQ(apply(renewal(rows[i].keySize, "printer1", "2026-12-19 00:00:00", "1")), '0')
            << "row " << i;
        EXPECT_EQ(setting(kSelfSignedStatus + "SubjectPublicKeyInfo"), rows[i].publicKey) << "row " << i;
        EXPECT_EQ(setting(kSelfSignedStatus + "SignatureAlgorithm"), rows[i].signature) << "row " << i;
        EXPECT_EQ(setting(kRenewal + "KeySize"), rows[i].keySize) << "row " << i;
    }
}

TEST_F(SelfSignedRenewal, RequestsItCannotMakeAreRefusedWhole)
{
    struct Row {
        std::map<std::string, std::string> keys;
        const char* source;
    };
    auto with = [this](const std::string& key, const std::string& value) {
        auto keys = renewal("EC 256bit - SHA-256", "printer1,10.0.0.5", "2026-12-19 00:00:00", "3");
        keys[kRenewal + key] = value;
        return keys;
    };
    const Row rows[] = {
        /*  0 */ {with("KeySize", "RSA 512bit - SHA-1"), "not one of the key size texts"},
        /*  1 */ {with("KeySize", ""), "an unknown key size is written empty"},
        /*  2 */ {with("NotBefore", "2026-13-01 00:00:00"), "no month 13"},
        /*  3 */ {with("NotBefore", "2026-12-19"), "the date-time form"},
        /*  4 */ {with("NotBefore", "1999-12-31 00:00:00"), "before NotBefore_DateSpec"},
        /*  5 */ {with("NotBefore", "2038-01-01 00:00:00"), "after NotBefore_DateSpec"},
        /*  6 */ {with("ValidityPreiod", "0"), "validity 1 to 10"},
        /*  7 */ {with("ValidityPreiod", "11"), "validity 1 to 10"},
        /*  8 */ {with("ValidityPreiod", "3y"), "a decimal number"},
        /*  9 */ {with("CommonName", "1printer"), "a host name starts with a letter"},
        /* 10 */ {with("CommonName", "printer1,"), "an empty last name"},
        /* 11 */ {with("CommonName", ""), "CommonName_LenSpec 1,255"},
        /* 12 */ {with("CommonName", "300.1.1.1"), "neither an address nor a host name"},
        /* 13 */ {{{kRenewal + "KeySize", "EC 256bit - SHA-256"}}, "the model's empty common name"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        auto keys = rows[i].keys;
        keys["Setting/SslTlsCfg/RedirectHTTPS_Select"] = "Enable";
        EXPECT_EQ(apply(keys), 'E') << "row " << i << " " << rows[i].source;
        EXPECT_EQ(item("SelfSignedCertPem"), "<none>") << "row " << i;
        EXPECT_EQ(setting(kSelfSignedStatus + "Status"), "No Certificate") << "row " << i;
        EXPECT_EQ(setting("Setting/SslTlsCfg/RedirectHTTPS_Select"), "Disable")
            << "row " << i << ": nothing taken";
        EXPECT_EQ(setting(kRenewal + "KeySize"), "RSA 2048bit - SHA-256") << "row " << i;
    }
}

TEST_F(SelfSignedRenewal, ServerCertChoosesWhichCertificateIsUsed)
{
    const std::string own = "Setting/CertSts/OwnCert/SslTls/ServerCert/Status";
    const std::string ca1 = "Setting/CertSts/OwnCert/SslTls/CACert1/Status";
    ASSERT_EQ(apply(renewal("EC 256bit - SHA-256", "printer1", "2026-12-19 00:00:00", "3")), '0');
    ASSERT_EQ(store("OwnCertSslTlsServerCertPem", file("client.pem")), '0');
    ASSERT_EQ(store("OwnCertSslTlsServerCertKeyPem", file("client.key")), '0');
    EXPECT_EQ(setting(own), "Unused");
    EXPECT_EQ(setting(ca1), "No Certificate");
    EXPECT_EQ(setting(kSelfSignedStatus + "Status"), "Used");

    ASSERT_EQ(apply({{"Setting/SslTlsCfg/ServerCert", "CASignedCert"}}), '0');
    EXPECT_EQ(setting(own), "Used");
    EXPECT_EQ(setting(ca1), "No Certificate") << "a slot without a certificate keeps its status";
    EXPECT_EQ(setting(kSelfSignedStatus + "Status"), "Unused");
    ASSERT_EQ(store("OwnCertSslTlsCaCert1Pem", file("ca.pem")), '0');
    EXPECT_EQ(setting(ca1), "Used");

    ASSERT_EQ(apply({{"Setting/SslTlsCfg/ServerCert", "SelfSignedCert"}}), '0');
    EXPECT_EQ(setting(own), "Unused");
    EXPECT_EQ(setting(ca1), "Unused");
    EXPECT_EQ(setting(kSelfSignedStatus + "Status"), "Used");
}

TEST_F(CertItems, NumberedCaCertificatesAreCheckedUsedAndCleared)
{
    auto server = [this](int n, const std::string& key) {
        return printer->setting("Setting/CertSts/ServerCert_" + std::to_string(n) + "/" + key)
            .value_or("<none>");
    };
    EXPECT_EQ(server(1, "Status"), "No Certificate");
    EXPECT_EQ(printer->setting("Setting/CertSts/ServerCertIndex_IntSpec"),
              std::optional<std::string>("1,10"));
    struct Row {
        const char* item;
        std::string plain;
        char reply;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"ServerCert1Pem", file("ca.pem"), '0', "a CA certificate in slot 1"},
        /* 1 */ {"ServerCert10Pem", file("client.der"), '0', "DER, the last slot of \"1,10\""},
        /* 2 */ {"ServerCert11Pem", file("ca.pem"), 'E', "beyond the list"},
        /* 3 */ {"ServerCert0Pem", file("ca.pem"), 'E', "slots count from 1"},
        /* 4 */ {"ServerCert2Pem", file("ca.key"), 'E', "certificates only"},
        /* 5 */ {"ServerCert2Pem", file("plain.p12"), 'E', "no PKCS#12"},
    };
    for (const Row& r : rows) {
        const int i = int(&r - rows);
        EXPECT_EQ(store(r.item, r.plain), r.reply) << "row " << i << ": " << r.source;
        EXPECT_EQ(item(r.item), r.reply == '0' ? r.plain : "<none>") << "row " << i;
    }
    EXPECT_EQ(server(1, "Status"), "Used");
    EXPECT_EQ(server(1, "Subject"), "O=Suite\\, Test,CN=Test CA");
    EXPECT_EQ(server(10, "Subject"), "O=Suite,CN=printer.test");
    EXPECT_EQ(server(2, "Status"), "No Certificate");
    EXPECT_EQ(server(11, "Status"), "<none>");

    EXPECT_EQ(remove("ServerCert1Pem"), '0');
    EXPECT_EQ(server(1, "Status"), "No Certificate");
    EXPECT_EQ(server(1, "Subject"), "");
    EXPECT_EQ(server(10, "Status"), "Used");

    // The list is as long as the printer says.
    printer->setSetting("Setting/CertSts/ServerCertIndex_IntSpec", "1,5");
    EXPECT_EQ(store("ServerCert6Pem", file("ca.pem")), 'E');
    EXPECT_EQ(store("ServerCert5Pem", file("ca.pem")), '0');
}

}   // namespace
