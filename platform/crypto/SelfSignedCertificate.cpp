#include "platform/crypto/SelfSignedCertificate.h"

#include "platform/crypto/Crypto.h"

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace plat::crypto {

const char* makeCertErrorText(MakeCertError error)
{
    switch (error) {
    case MakeCertError::None: return "ok";
    case MakeCertError::KeySize: return "the key kind offers no such size";
    case MakeCertError::CommonName: return "the common name is empty, longer than 64 characters or no UTF-8";
    case MakeCertError::AltName: return "an alternative name is empty, not ASCII or no IPv4 address";
    case MakeCertError::NotBefore: return "the start of validity is no date between 1950 and 9999";
    case MakeCertError::Validity: return "the validity is not 1 to 100 years ending by 9999";
    case MakeCertError::Library: return "the cryptographic library failed";
    }
    return "unknown";
}

namespace {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct NamesFree {
    void operator()(GENERAL_NAMES* n) const { GENERAL_NAMES_free(n); }
};

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

bool realTime(const UtcTime& t)
{
    return t.year >= 1950 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
        t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
        t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// UTCTime up to 2049 and GeneralizedTime from 2050, as the library picks them.
bool setTime(ASN1_TIME* field, const UtcTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return ASN1_TIME_set_string_X509(field, text) == 1;
}

EVP_PKEY* makeKey(KeyKind kind, int bits)
{
    if (kind == KeyKind::Rsa) return EVP_RSA_gen(static_cast<unsigned>(bits));
    return EVP_EC_gen(bits == 256 ? "P-256" : bits == 384 ? "P-384" : "P-521");
}

bool offered(KeyKind kind, int bits)
{
    if (kind == KeyKind::Rsa) return bits == 1024 || bits == 2048 || bits == 3072 || bits == 4096;
    return bits == 256 || bits == 384 || bits == 521;
}

const EVP_MD* digestOf(SignatureHash hash)
{
    switch (hash) {
    case SignatureHash::Sha1: return EVP_sha1();
    case SignatureHash::Sha256: return EVP_sha256();
    case SignatureHash::Sha384: return EVP_sha384();
    case SignatureHash::Sha512: return EVP_sha512();
    }
    return nullptr;
}

// The names are put in as values, never through a configuration text, so a comma or a colon in
// one stays part of that name.
MakeCertError altNames(const SelfSignedRequest& r, GENERAL_NAMES* names)
{
    for (const std::string& dns : r.dnsNames) {
        if (dns.empty()) return MakeCertError::AltName;
        for (unsigned char c : dns)
            if (c < 0x21 || c > 0x7E) return MakeCertError::AltName;
        ASN1_IA5STRING* value = ASN1_IA5STRING_new();
        GENERAL_NAME* name = GENERAL_NAME_new();
        if (!value || !name || ASN1_STRING_set(value, dns.data(), static_cast<int>(dns.size())) != 1) {
            ASN1_IA5STRING_free(value);
            GENERAL_NAME_free(name);
            return MakeCertError::Library;
        }
        GENERAL_NAME_set0_value(name, GEN_DNS, value);
        if (!sk_GENERAL_NAME_push(names, name)) {
            GENERAL_NAME_free(name);
            return MakeCertError::Library;
        }
    }
    for (const std::string& ip : r.ipAddresses) {
        unsigned char octets[4];
        if (inet_pton(AF_INET, ip.c_str(), octets) != 1) return MakeCertError::AltName;
        ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
        GENERAL_NAME* name = GENERAL_NAME_new();
        if (!value || !name || ASN1_OCTET_STRING_set(value, octets, sizeof octets) != 1) {
            ASN1_OCTET_STRING_free(value);
            GENERAL_NAME_free(name);
            return MakeCertError::Library;
        }
        GENERAL_NAME_set0_value(name, GEN_IPADD, value);
        if (!sk_GENERAL_NAME_push(names, name)) {
            GENERAL_NAME_free(name);
            return MakeCertError::Library;
        }
    }
    return MakeCertError::None;
}

bool addExtension(X509* x, X509V3_CTX& ctx, int nid, const char* value)
{
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    const bool ok = ext && X509_add_ext(x, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A positive 128-bit number with its top bit pair 01, so it is never zero and always 16 bytes.
bool setRandomSerial(X509* x)
{
    unsigned char bytes[16];
    if (!randomBytes(bytes, sizeof bytes)) return false;
    bytes[0] = static_cast<unsigned char>((bytes[0] & 0x3F) | 0x40);
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    const bool ok = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x)) != nullptr;
    BN_free(bn);
    return ok;
}

MakeCertError build(const SelfSignedRequest& r, X509* x, EVP_PKEY* key)
{
    if (X509_set_version(x, 2) != 1 || !setRandomSerial(x)) return MakeCertError::Library;
    X509_NAME* name = X509_get_subject_name(x);
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(r.commonName.data()),
                                   static_cast<int>(r.commonName.size()), -1, 0) != 1)
        return MakeCertError::CommonName;
    if (X509_set_issuer_name(x, name) != 1) return MakeCertError::Library;

    UtcTime notAfter = r.notBefore;
    notAfter.year += r.validityYears;
    if (notAfter.month == 2 && notAfter.day == 29 && !leapYear(notAfter.year)) notAfter.day = 28;
    if (!setTime(X509_getm_notBefore(x), r.notBefore) || !setTime(X509_getm_notAfter(x), notAfter))
        return MakeCertError::Library;
    if (X509_set_pubkey(x, key) != 1) return MakeCertError::Library;

    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    const char* usage =
        r.kind == KeyKind::Rsa ? "critical,digitalSignature,keyEncipherment" : "critical,digitalSignature";
    if (!addExtension(x, ctx, NID_basic_constraints, "critical,CA:FALSE") ||
        !addExtension(x, ctx, NID_key_usage, usage) ||
        !addExtension(x, ctx, NID_ext_key_usage, "serverAuth") ||
        !addExtension(x, ctx, NID_subject_key_identifier, "hash"))
        return MakeCertError::Library;

    std::unique_ptr<GENERAL_NAMES, NamesFree> names(GENERAL_NAMES_new());
    if (!names) return MakeCertError::Library;
    if (MakeCertError e = altNames(r, names.get()); e != MakeCertError::None) return e;
    if (sk_GENERAL_NAME_num(names.get()) > 0 &&
        X509_add1_ext_i2d(x, NID_subject_alt_name, names.get(), 0, 0) != 1)
        return MakeCertError::Library;

    if (X509_sign(x, key, digestOf(r.hash)) <= 0) return MakeCertError::Library;
    return MakeCertError::None;
}

}   // namespace

SelfSignedCertificate makeSelfSignedCertificate(const SelfSignedRequest& request)
{
    SelfSignedCertificate result;
    if (!offered(request.kind, request.bits)) {
        result.error = MakeCertError::KeySize;
    } else if (request.commonName.empty()) {
        result.error = MakeCertError::CommonName;
    } else if (!realTime(request.notBefore)) {
        result.error = MakeCertError::NotBefore;
    } else if (request.validityYears < 1 || request.validityYears > 100 ||
               request.notBefore.year + request.validityYears > 9999) {
        result.error = MakeCertError::Validity;
    }
    if (result.error != MakeCertError::None) return result;

    std::unique_ptr<EVP_PKEY, PkeyFree> key(makeKey(request.kind, request.bits));
    std::unique_ptr<X509, X509Free> x(X509_new());
    result.error = key && x ? build(request, x.get(), key.get()) : MakeCertError::Library;
    ERR_clear_error();
    if (result.error != MakeCertError::None) return result;
    result.certificate = Certificate::adopt(x.release());
    result.key = PrivateKey::adopt(key.release());
    return result;
}

}   // namespace plat::crypto
