/*
 * Turns the opened content of certificate items into the items to keep and the "Status" and detail
 * keys that describe them. It writes no setting itself: stored items and settings are read through
 * the caller's callbacks, and the results go back as outcomes and key maps for the caller to
 * apply. A name goes through its parser first, then the matching accept function reads the content
 * and fills in status keys under that name's prefix. The two certificate-use functions work only
 * on slots whose status is already "Used" or "Unused", so they belong after those keys have been
 * written. An own key can be accepted only once its certificate is stored.
 */
#include "outside/devsim/CertItems.h"

#include "platform/crypto/Certificate.h"
#include "platform/crypto/SelfSignedCertificate.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <regex>

namespace devsim {

namespace {

// The detail keys that clearedStatus empties. They must name the same keys as statusOf writes
// besides "Status"; a key added only there would keep its old text after the certificate has gone.
const char* const kDetailKeys[] = {"Subject",
                                   "Issuer",
                                   "Version",
                                   "SerialNumber",
                                   "SignatureAlgorithm",
                                   "NotBefore",
                                   "NotAfter",
                                   "SubjectPublicKeyInfo",
                                   "Fingerprint",
                                   "KeyUsage",
                                   "CtrlSpec"};

// Builds the full key set under prefix p, which must end in "/", because the names are simply
// appended. CtrlSpec is written empty, so a former value there does not survive.
std::map<std::string, std::string> statusOf(const std::string& p, const plat::crypto::Certificate& cert,
                                            const char* status = "Unused")
{
    const plat::crypto::CertDetails d = cert.details();
    return {{p + "Status", status},
            {p + "Subject", d.subject},
            {p + "Issuer", d.issuer},
            {p + "Version", d.version},
            {p + "SerialNumber", d.serialNumber},
            {p + "SignatureAlgorithm", d.signatureAlgorithm},
            {p + "NotBefore", d.notBefore},
            {p + "NotAfter", d.notAfter},
            {p + "SubjectPublicKeyInfo", d.subjectPublicKeyInfo},
            {p + "Fingerprint", d.fingerprint},
            {p + "KeyUsage", d.keyUsage},
            {p + "CtrlSpec", ""}};
}

std::map<std::string, std::string> clearedStatus(const std::string& p)
{
    std::map<std::string, std::string> keys{{p + "Status", "No Certificate"}};
    for (const char* k : kDetailKeys) keys[p + k] = "";
    return keys;
}

std::string serverCertPrefix(int n) { return "Setting/CertSts/ServerCert_" + std::to_string(n) + "/"; }

}   // namespace

std::string CertItemName::statusPrefix() const
{
    // Items spell the CA slots "CaCert1" and "CaCert2", while the status keys spell them "CACert1"
    // and "CACert2"; other slots pass through as they are.
    const std::string s = slot == "CaCert1" ? "CACert1" : slot == "CaCert2" ? "CACert2" : slot;
    return "Setting/CertSts/OwnCert/" + family + "/" + s + "/";
}

std::optional<CertItemName> parseCertItem(const std::string& item)
{
    // Compiled once, on the first call. The whole name must match: "OwnCertSslTlsServerCertPem"
    // gives family "SslTls", slot "ServerCert" and form "Pem", while "OwnCertIpsecCaCert1Pkcs12"
    // matches too but is turned down by the CA rule below.
    static const std::regex pattern(
        "OwnCert(Ipsec|SslTls|IEEE802dot1X)(ClientCert|ServerCert|CaCert1|CaCert2)"
        "(Pkcs12|Pem|KeyPem)");
    std::smatch m;
    if (!std::regex_match(item, m, pattern)) return std::nullopt;
    CertItemName n{m[1], m[2], m[3]};
    // CA certificates come as certificates only.
    if (n.slot.rfind("CaCert", 0) == 0 && n.form != "Pem") return std::nullopt;
    return n;
}

std::map<std::string, std::string> clearedCertStatus(const CertItemName& name)
{
    return clearedStatus(name.statusPrefix());
}

// An early return hands back the outcome with accepted false and no items or status keys, so a
// refusal gives the caller nothing to store. A PKCS#12 file is split into a "Pem" and a "KeyPem"
// item, the names under which the two other forms are kept as well.
CertItemOutcome acceptCertItem(const CertItemName& name, const std::string& plain,
                               const std::function<std::optional<std::string>(const std::string&)>& stored)
{
    using namespace plat::crypto;
    CertItemOutcome out;
    if (name.form == "Pkcs12") {
        // The password's bytes padded with zeros to 32, then the file.
        constexpr std::size_t block = 32;
        // Exactly 32 bytes would be a password with no file behind it, so at least 33 are needed.
        if (plain.size() <= block) return out;
        const std::string_view head(plain.data(), block);
        // The password ends at its first zero byte. With 32 bytes in use there is no zero, find
        // gives npos and substr takes the whole block. The view points into plain, which has to
        // outlive the openPkcs12 call.
        const std::string_view password = head.substr(0, head.find('\0'));
        Pkcs12Content p12 = openPkcs12(plain.data() + block, plain.size() - block, password);
        if (p12.error != CertError::None) return out;
        const SecretBytes key = p12.key.pem();
        out.items.emplace_back(name.item("Pem"), p12.certificate.pem());
        out.items.emplace_back(name.item("KeyPem"), std::string(key.view()));
        out.statusKeys = statusOf(name.statusPrefix(), p12.certificate);
    } else if (name.form == "Pem") {
        CertificateList list = readCertificates(plain.data(), plain.size());
        if (list.error != CertError::None) return out;
        out.items.emplace_back(name.item("Pem"), plain);
        // The content is kept whole, but the status describes the first certificate in it.
        out.statusKeys = statusOf(name.statusPrefix(), list.certificates.front());
    } else {
        KeyResult key = readPrivateKey(plain.data(), plain.size());
        // The key is checked against the certificate already stored for the same family and slot,
        // so the certificate has to arrive before its key. Status keys stay empty here, as a key
        // changes nothing in the certificate's details.
        const std::optional<std::string> certText = stored(name.item("Pem"));
        if (key.error != CertError::None || !certText) return out;
        CertificateList cert = readCertificates(certText->data(), certText->size());
        if (cert.error != CertError::None || !keyMatchesCertificate(key.key, cert.certificates.front()))
            return out;
        out.items.emplace_back(name.item("KeyPem"), plain);
    }
    out.accepted = true;
    return out;
}

std::map<std::string, std::string>
ipsecCertificateUse(const std::function<std::string(const std::string&)>& setting)
{
    const std::string cfg = "Setting/IpsecCfg/";
    // A policy authenticates by certificate when it is in use, its access control is IPsec and a
    // side of its IKE version says so.
    auto byCertificate = [&](const std::string& policy) {
        if (setting(policy + "AccessControl_Select") != "IPsec") return false;
        const std::string version = setting(policy + "IkeVersion_Select");
        // IKEv1 has one method for both ends; IKEv2 has one for each end, and either is enough.
        // Any other version gives no sides, so the policy does not count as using a certificate.
        const std::vector<std::string> sides = version == "IKEv1" ? std::vector<std::string>{"Ikev1/"}
            : version == "IKEv2" ? std::vector<std::string>{"Ikev2/Local/", "Ikev2/Remote/"}
                                 : std::vector<std::string>{};
        for (const std::string& side : sides)
            if (setting(policy + side + "AuthenticationMethod_Select") == "Certificate") return true;
        return false;
    };
    bool used = false;
    if (setting(cfg + "Ipsec_Select") == "Enable") {
        // The default policy is tested without a "Policy_Select" key; the numbered ones below need
        // theirs set to "Enable".
        used = byCertificate(cfg + "DefaultPolicy/");
        const std::string spec = setting(cfg + "PolicyIndex_IntSpec");
        const auto comma = spec.find(',');
        // The number after the comma is the highest policy index: "1,10" gives 10. Without a comma
        // no numbered policy is looked at, and the loop stops at 100 whatever the text says.
        const int count = comma == std::string::npos ? 0 : std::atoi(spec.c_str() + comma + 1);
        for (int n = 1; n <= count && n <= 100 && !used; ++n) {
            const std::string policy = cfg + "Policy_" + std::to_string(n) + "/";
            used = setting(policy + "Policy_Select") == "Enable" && byCertificate(policy);
        }
    }
    std::map<std::string, std::string> keys;
    for (const char* slot : {"ClientCert", "CACert1", "CACert2"}) {
        const std::string key = "Setting/CertSts/OwnCert/Ipsec/" + std::string(slot) + "/Status";
        const std::string now = setting(key);
        // Any other status, such as "No Certificate", is left out of the result, so applying the
        // map cannot make an empty slot look filled.
        if (now == "Unused" || now == "Used") keys[key] = used ? "Used" : "Unused";
    }
    return keys;
}

// The header's extern declarations give these two constants external linkage; const alone would
// keep them private to this source. The spelling of "ValidityPreiod" is part of the key and has to
// match the one makeSelfSignedCert reads.
const char* const kSelfSignedUpdatePrefix = "Setting/CertCfg/SelfSignedCertUpdate/";
const char* const kSelfSignedRenewalKeys[4] = {"KeySize", "CommonName", "NotBefore", "ValidityPreiod"};

namespace {

// A std::string built at start-up, so makeSelfSignedCert and tlsCertificateUse must not be called
// from the initialiser of a global in another source, which may run earlier.
const std::string kSelfSignedStatusPrefix = "Setting/CertSts/SelfSignedCert/";

// One value of the "KeySize" setting and the key it stands for. The text is compared exactly,
// spaces and case included.
struct KeyChoice {
    const char* text;
    plat::crypto::KeyKind kind;
    int bits;
    plat::crypto::SignatureHash hash;
};
const KeyChoice kKeyChoices[] = {
    {"RSA 1024bit - SHA-1", plat::crypto::KeyKind::Rsa, 1024, plat::crypto::SignatureHash::Sha1},
    {"RSA 2048bit - SHA-256", plat::crypto::KeyKind::Rsa, 2048, plat::crypto::SignatureHash::Sha256},
    {"RSA 3072bit - SHA-256", plat::crypto::KeyKind::Rsa, 3072, plat::crypto::SignatureHash::Sha256},
    {"EC 256bit - SHA-256", plat::crypto::KeyKind::Ec, 256, plat::crypto::SignatureHash::Sha256},
    {"RSA 4096bit - SHA-384", plat::crypto::KeyKind::Rsa, 4096, plat::crypto::SignatureHash::Sha384},
    {"EC 384bit - SHA-384", plat::crypto::KeyKind::Ec, 384, plat::crypto::SignatureHash::Sha384},
    {"EC 521bit - SHA-512", plat::crypto::KeyKind::Ec, 521, plat::crypto::SignatureHash::Sha512},
};

// "YYYY-MM-DD hh:mm:ss" exactly.
bool parseDateTime(const std::string& text, plat::crypto::UtcTime& t)
{
    // %n stores how many characters were read and stays 0 if the scan stops early, so 19 proves
    // that the scan reached the end. The separators are tested again by position because a space
    // in a scanf format also matches no space at all. On failure t may be partly filled.
    int used = 0;
    return text.size() == 19 &&
        std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &used) == 6 &&
        used == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
        text[16] == ':';
}

// A host name: letters, digits, "-" and ".", a letter first, a letter or digit last, labels of 1
// to 63.
bool hostName(const std::string& name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front())) ||
        !std::isalnum(static_cast<unsigned char>(name.back())))
        return false;
    // Length of the label being read, set back to 0 at each dot. A second dot in a row finds 0 and
    // is refused, so "a..b" fails.
    std::size_t label = 0;
    for (char c : name) {
        if (c == '.') {
            if (label == 0 || label > 63) return false;
            label = 0;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            ++label;
        } else {
            return false;
        }
    }
    // The last label has no dot after it, so it is measured here; it cannot be empty, since the
    // name ends in a letter or digit. A name without dots is not held to 63.
    return label <= 63 || name.find('.') == std::string::npos;
}

}   // namespace

// The checks run in the order key size, names, start date, validity, and the first that fails sets
// refusal and returns. No key is made before all of them have passed.
SelfSignedOutcome makeSelfSignedCert(const std::function<std::string(const std::string&)>& setting)
{
    using namespace plat::crypto;
    const std::string cfg = kSelfSignedUpdatePrefix;
    SelfSignedOutcome out;
    SelfSignedRequest request;
    const std::string keySize = setting(cfg + "KeySize");
    const KeyChoice* choice = nullptr;
    for (const KeyChoice& c : kKeyChoices)
        if (keySize == c.text) choice = &c;
    if (!choice) {
        out.refusal = "unknown key size \"" + keySize + "\"";
        return out;
    }
    request.kind = choice->kind;
    request.bits = choice->bits;
    request.hash = choice->hash;

    const std::string names = setting(cfg + "CommonName");
    int minLength = 1, maxLength = 255;
    // sscanf leaves a limit it cannot read untouched, so a missing spec means 1 to 255. The limits
    // apply to the whole comma-separated text, not to each name.
    std::sscanf(setting(cfg + "CommonName_LenSpec").c_str(), "%d,%d", &minLength, &maxLength);
    if (int(names.size()) < minLength || int(names.size()) > maxLength) {
        out.refusal = "common names outside their length";
        return out;
    }
    std::size_t start = 0;
    // Takes one name per turn: in "host1,host2" the comma is at 5, start becomes 6, and the next
    // find gives npos, which ends the loop after "host2". Blanks are not trimmed, so "host1,
    // host2" is refused, as is an empty name from a trailing comma.
    for (;;) {
        const std::size_t comma = names.find(',', start);
        const std::string name =
            names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned char octets[4];
        if (inet_pton(AF_INET, name.c_str(), octets) == 1)
            request.ipAddresses.push_back(name);
        else if (hostName(name))
            request.dnsNames.push_back(name);
        else {
            out.refusal = "\"" + name + "\" is neither a host name nor an IPv4 address";
            return out;
        }
        if (request.commonName.empty()) request.commonName = name;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    const std::string notBefore = setting(cfg + "NotBefore");
    const std::string range = setting(cfg + "NotBefore_DateSpec");
    const std::size_t comma = range.find(',');
    // Dates are compared as text, which follows time order because "YYYY-MM-DD hh:mm:ss" runs from
    // the largest unit to the smallest at fixed width. A spec without a comma sets no limit.
    const bool inRange = comma == std::string::npos ||
        (notBefore >= range.substr(0, comma) && notBefore <= range.substr(comma + 1));
    if (!parseDateTime(notBefore, request.notBefore) || !inRange) {
        out.refusal = "bad start of validity \"" + notBefore + "\"";
        return out;
    }
    const std::string years = setting(cfg + "ValidityPreiod");
    char* end = nullptr;
    request.validityYears = int(std::strtol(years.c_str(), &end, 10));
    // *end is the first character strtol did not use, so "5y" is refused. Empty text also leaves
    // *end at zero and needs its own test.
    if (years.empty() || *end || request.validityYears < 1 || request.validityYears > 10) {
        out.refusal = "bad validity period \"" + years + "\"";
        return out;
    }

    SelfSignedCertificate made = makeSelfSignedCertificate(request);
    if (made.error != MakeCertError::None) {
        out.refusal = makeCertErrorText(made.error);
        return out;
    }
    out.certificatePem = made.certificate.pem();
    out.keyPem = made.key.pem();
    out.statusKeys = statusOf(kSelfSignedStatusPrefix, made.certificate);
    // The other fields may already be filled at this point, so a caller has to look at refusal
    // first.
    if (out.certificatePem.empty() || out.keyPem.empty())
        out.refusal = "the certificate could not be written";
    return out;
}

std::map<std::string, std::string>
tlsCertificateUse(const std::function<std::string(const std::string&)>& setting)
{
    const std::string serverCert = setting("Setting/SslTlsCfg/ServerCert");
    // The CA-signed certificate and both CA slots share one condition. With any other value of the
    // setting, all four count as unused.
    const std::pair<std::string, bool> slots[] = {
        {kSelfSignedStatusPrefix, serverCert == "SelfSignedCert"},
        {"Setting/CertSts/OwnCert/SslTls/ServerCert/", serverCert == "CASignedCert"},
        {"Setting/CertSts/OwnCert/SslTls/CACert1/", serverCert == "CASignedCert"},
        {"Setting/CertSts/OwnCert/SslTls/CACert2/", serverCert == "CASignedCert"},
    };
    std::map<std::string, std::string> keys;
    for (const auto& [prefix, used] : slots) {
        const std::string now = setting(prefix + "Status");
        if (now == "Unused" || now == "Used") keys[prefix + "Status"] = used ? "Used" : "Unused";
    }
    return keys;
}

std::optional<int> parseServerCertItem(const std::string& item,
                                       const std::function<std::string(const std::string&)>& setting)
{
    // At most nine digits, so atoi cannot overflow an int; a longer number is treated as a name of
    // another form.
    static const std::regex pattern("ServerCert([0-9]{1,9})Pem");
    std::smatch m;
    if (!std::regex_match(item, m, pattern)) return std::nullopt;
    // The list's length as the page reads it: the second of two decimal numbers, at most 100.
    static const std::regex spec(" *[0-9]+ *, *([0-9]{1,9}) *(,.*)?");
    std::smatch c;
    const std::string text = setting("Setting/CertSts/ServerCertIndex_IntSpec");
    const int count = std::regex_match(text, c, spec) ? std::min(std::atoi(c[1].str().c_str()), 100) : 10;
    const int n = std::atoi(m[1].str().c_str());
    // 0 means the name is right but the number is not: with "1,10", "ServerCert12Pem" gives 0,
    // while "ServerCertPem" gives nullopt above.
    return n >= 1 && n <= count ? n : 0;
}

CertItemOutcome acceptServerCert(int n, const std::string& plain)
{
    using namespace plat::crypto;
    CertItemOutcome out;
    CertificateList list = readCertificates(plain.data(), plain.size());
    // The test of n turns away the 0 that parseServerCertItem gives for a number outside the list.
    if (n < 1 || list.error != CertError::None) return out;
    out.items.emplace_back("ServerCert" + std::to_string(n) + "Pem", plain);
    out.statusKeys = statusOf(serverCertPrefix(n), list.certificates.front(), "Used");
    out.accepted = true;
    return out;
}

std::map<std::string, std::string> clearedServerCertStatus(int n)
{
    return clearedStatus(serverCertPrefix(n));
}

}   // namespace devsim
