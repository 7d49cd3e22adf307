#include "platform/crypto/Certificate.h"

#include "platform/crypto/Crypto.h"

#include <cstring>
#include <ctime>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace plat::crypto {

// ---- SecretBytes ----

SecretBytes::SecretBytes(const void* data, std::size_t size) { assign(data, size); }

SecretBytes::SecretBytes(SecretBytes&& other) noexcept : m_bytes(std::move(other.m_bytes))
{
    other.m_bytes.clear();
}

SecretBytes& SecretBytes::operator=(const SecretBytes& other)
{
    if (this != &other) assign(other.data(), other.size());
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept
{
    if (this != &other) {
        clear();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes.clear();
    }
    return *this;
}

void SecretBytes::clear()
{
    wipe(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
}

void SecretBytes::assign(const void* data, std::size_t size)
{
    clear();
    append(data, size);
}

// Growing must not leave a copy behind in the memory the vector gives up.
void SecretBytes::reserveWiping(std::size_t size)
{
    if (size <= m_bytes.capacity()) return;
    std::vector<std::uint8_t> bigger;
    bigger.reserve(size);
    bigger.assign(m_bytes.begin(), m_bytes.end());
    wipe(m_bytes.data(), m_bytes.size());
    m_bytes.swap(bigger);
}

void SecretBytes::append(const void* data, std::size_t size)
{
    if (!size || !data) return;
    reserveWiping(m_bytes.size() + size);
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

const char* certErrorText(CertError error)
{
    switch (error) {
    case CertError::None: return "ok";
    case CertError::Empty: return "the file is empty";
    case CertError::TooLarge: return "the file is larger than 1 MiB";
    case CertError::NotCertificate: return "the file holds no certificate";
    case CertError::TrailingBytes: return "the file holds bytes after its content";
    case CertError::NotKey: return "the file holds no private key";
    case CertError::EncryptedKey: return "the private key is encrypted";
    case CertError::NotPkcs12: return "the file is no PKCS#12 file";
    case CertError::WrongPassword: return "the password does not open the PKCS#12 file";
    case CertError::IncompletePkcs12: return "the PKCS#12 file holds no matching certificate and key";
    case CertError::KeyMismatch: return "the private key does not belong to the certificate";
    }
    return "unknown";
}

namespace {

struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

std::string bioText(BIO* bio)
{
    char* p = nullptr;
    long n = BIO_get_mem_data(bio, &p);
    return n > 0 && p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct PemBlock {
    std::string label;
    bool encryptedHeader = false;
    SecretBytes der;
};

// Splits text into PEM blocks, accepting whitespace only between and around them. Returns
// NotCertificate when the text does not start with a block, TrailingBytes when anything else
// follows one.
CertError splitPem(std::string_view text, std::vector<PemBlock>& blocks)
{
    static constexpr std::string_view begin = "-----BEGIN ", dashes = "-----";
    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && isSpace(text[pos])) ++pos;
        if (pos == text.size()) return blocks.empty() ? CertError::NotCertificate : CertError::None;
        const auto fail = blocks.empty() ? CertError::NotCertificate : CertError::TrailingBytes;
        if (text.substr(pos, begin.size()) != begin) return fail;
        std::size_t labelEnd = text.find(dashes, pos + begin.size());
        std::size_t lineEnd = text.find('\n', pos);
        if (labelEnd == std::string_view::npos || (lineEnd != std::string_view::npos && labelEnd > lineEnd))
            return fail;
        std::string label(text.substr(pos + begin.size(), labelEnd - pos - begin.size()));
        std::string endMarker = "-----END " + label + "-----";
        std::size_t endPos = text.find(endMarker, labelEnd);
        if (endPos == std::string_view::npos) return fail;
        std::size_t blockEnd = endPos + endMarker.size();

        BioPtr bio(BIO_new_mem_buf(text.data() + pos, static_cast<int>(blockEnd - pos)));
        char *name = nullptr, *header = nullptr;
        unsigned char* data = nullptr;
        long len = 0;
        if (!bio || PEM_read_bio(bio.get(), &name, &header, &data, &len) != 1) {
            ERR_clear_error();
            return fail;
        }
        PemBlock block;
        block.label = label;
        block.encryptedHeader = header && std::strstr(header, "ENCRYPTED");
        block.der.assign(data, static_cast<std::size_t>(len));
        OPENSSL_free(name);
        OPENSSL_free(header);
        OPENSSL_clear_free(data, static_cast<std::size_t>(len));
        blocks.push_back(std::move(block));
        pos = blockEnd;
    }
}

bool looksLikePem(const std::uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    while (i < size && isSpace(static_cast<char>(data[i]))) ++i;
    return i < size && data[i] == '-';
}

CertError checkSize(const void* data, std::size_t size)
{
    if (!data || size == 0) return CertError::Empty;
    if (size > kMaxCertInput) return CertError::TooLarge;
    return CertError::None;
}

// Reads one DER certificate that must use all of [p, p + size).
CertError derCertificate(const std::uint8_t* p, std::size_t size, Certificate& out)
{
    const unsigned char* q = p;
    X509* x = d2i_X509(nullptr, &q, static_cast<long>(size));
    if (!x) {
        ERR_clear_error();
        return CertError::NotCertificate;
    }
    out = Certificate::adopt(x);
    return q == p + size ? CertError::None : CertError::TrailingBytes;
}

// Reads one unencrypted DER private key that must use all of [p, p + size).
CertError derPrivateKey(const std::uint8_t* p, std::size_t size, PrivateKey& out)
{
    const unsigned char* q = p;
    if (X509_SIG* sig = d2i_X509_SIG(nullptr, &q, static_cast<long>(size))) {
        X509_SIG_free(sig);
        if (q == p + size) return CertError::EncryptedKey;
    }
    ERR_clear_error();
    q = p;
    EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &q, static_cast<long>(size));
    if (!key) {
        ERR_clear_error();
        return CertError::NotKey;
    }
    out = PrivateKey::adopt(key);
    return q == p + size ? CertError::None : CertError::TrailingBytes;
}

std::string timeText(const ASN1_TIME* t)
{
    std::tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1) return {};
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string nameText(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_RFC2253) < 0) return {};
    return bioText(bio.get());
}

// The library context for PKCS#12 files: the default algorithms and the legacy ones that older
// files still use, kept apart from the process's own context.
OSSL_LIB_CTX* pkcs12Context()
{
    static OSSL_LIB_CTX* ctx = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        if (c) {
            OSSL_PROVIDER_load(c, "default");
            OSSL_PROVIDER_load(c, "legacy");
        }
        ERR_clear_error();
        return c;
    }();
    return ctx;
}

class ScopedDefaultContext {
public:
    explicit ScopedDefaultContext(OSSL_LIB_CTX* ctx)
        : m_previous(ctx ? OSSL_LIB_CTX_set0_default(ctx) : nullptr)
    {}
    ~ScopedDefaultContext()
    {
        if (m_previous) OSSL_LIB_CTX_set0_default(m_previous);
    }
    ScopedDefaultContext(const ScopedDefaultContext&) = delete;
    ScopedDefaultContext& operator=(const ScopedDefaultContext&) = delete;

private:
    OSSL_LIB_CTX* m_previous;
};

}   // namespace

// ---- Certificate ----

Certificate Certificate::adopt(void* x509)
{
    Certificate c;
    if (x509) c.m_handle.reset(x509, [](void* p) { X509_free(static_cast<X509*>(p)); });
    return c;
}

CertDetails Certificate::details() const
{
    CertDetails d;
    auto* x = static_cast<X509*>(m_handle.get());
    if (!x) return d;
    d.subject = nameText(X509_get_subject_name(x));
    d.issuer = nameText(X509_get_issuer_name(x));
    d.version = std::to_string(X509_get_version(x) + 1);
    {
        BioPtr bio(BIO_new(BIO_s_mem()));
        if (bio && i2a_ASN1_INTEGER(bio.get(), X509_get0_serialNumber(x)) > 0)
            d.serialNumber = bioText(bio.get());
    }
    d.signatureAlgorithm = OBJ_nid2ln(X509_get_signature_nid(x)) ? OBJ_nid2ln(X509_get_signature_nid(x)) : "";
    if (EVP_PKEY* pub = X509_get0_pubkey(x)) {
        int id = EVP_PKEY_get_base_id(pub);
        const char* type = OBJ_nid2ln(id);
        d.subjectPublicKeyInfo =
            std::string(type ? type : "unknown") + " " + std::to_string(EVP_PKEY_get_bits(pub)) + " bit";
    }
    d.notBefore = timeText(X509_get0_notBefore(x));
    d.notAfter = timeText(X509_get0_notAfter(x));
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned mdLen = 0;
    if (X509_digest(x, EVP_sha256(), md, &mdLen) == 1) {
        static const char digits[] = "0123456789ABCDEF";
        for (unsigned i = 0; i < mdLen; ++i) {
            if (i) d.fingerprint += ':';
            d.fingerprint += digits[md[i] >> 4];
            d.fingerprint += digits[md[i] & 15];
        }
    }
    int extIndex = X509_get_ext_by_NID(x, NID_key_usage, -1);
    if (extIndex >= 0) {
        BioPtr bio(BIO_new(BIO_s_mem()));
        if (bio && X509V3_EXT_print(bio.get(), X509_get_ext(x, extIndex), 0, 0) == 1)
            d.keyUsage = bioText(bio.get());
    }
    d.isCa = X509_check_ca(x) > 0;
    ERR_clear_error();
    return d;
}

std::vector<std::uint8_t> Certificate::der() const
{
    auto* x = static_cast<X509*>(m_handle.get());
    unsigned char* out = nullptr;
    int n = x ? i2d_X509(x, &out) : -1;
    if (n <= 0) return {};
    std::vector<std::uint8_t> bytes(out, out + n);
    OPENSSL_free(out);
    return bytes;
}

std::string Certificate::pem() const
{
    auto* x = static_cast<X509*>(m_handle.get());
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!x || !bio || PEM_write_bio_X509(bio.get(), x) != 1) return {};
    return bioText(bio.get());
}

// ---- PrivateKey ----

PrivateKey PrivateKey::adopt(void* pkey)
{
    PrivateKey k;
    if (pkey) k.m_handle.reset(pkey, [](void* p) { EVP_PKEY_free(static_cast<EVP_PKEY*>(p)); });
    return k;
}

SecretBytes PrivateKey::pem() const
{
    auto* key = static_cast<EVP_PKEY*>(m_handle.get());
    // A secure memory BIO clears its buffer when it is freed.
    BioPtr bio(BIO_new(BIO_s_secmem()));
    if (!key || !bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* p = nullptr;
    long n = BIO_get_mem_data(bio.get(), &p);
    return n > 0 && p ? SecretBytes(p, static_cast<std::size_t>(n)) : SecretBytes();
}

// ---- readers ----

CertificateList readCertificates(const void* data, std::size_t size)
{
    CertificateList result;
    if ((result.error = checkSize(data, size)) != CertError::None) return result;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!looksLikePem(bytes, size)) {
        Certificate c;
        result.error = derCertificate(bytes, size, c);
        if (result.error == CertError::None) result.certificates.push_back(std::move(c));
        return result;
    }
    std::vector<PemBlock> blocks;
    result.error = splitPem({reinterpret_cast<const char*>(bytes), size}, blocks);
    for (std::size_t i = 0; result.error == CertError::None && i < blocks.size(); ++i) {
        if (blocks[i].label != "CERTIFICATE") {
            result.error = i == 0 ? CertError::NotCertificate : CertError::TrailingBytes;
            break;
        }
        Certificate c;
        if (derCertificate(blocks[i].der.data(), blocks[i].der.size(), c) != CertError::None)
            result.error = CertError::NotCertificate;
        result.certificates.push_back(std::move(c));
    }
    if (result.error != CertError::None) result.certificates.clear();
    return result;
}

KeyResult readPrivateKey(const void* data, std::size_t size)
{
    KeyResult result;
    if ((result.error = checkSize(data, size)) != CertError::None) return result;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!looksLikePem(bytes, size)) {
        result.error = derPrivateKey(bytes, size, result.key);
    } else {
        std::vector<PemBlock> blocks;
        result.error = splitPem({reinterpret_cast<const char*>(bytes), size}, blocks);
        if (result.error == CertError::NotCertificate) result.error = CertError::NotKey;
        if (result.error == CertError::None && blocks.size() > 1) result.error = CertError::TrailingBytes;
        if (result.error == CertError::None) {
            const PemBlock& b = blocks.front();
            if (b.label == "ENCRYPTED PRIVATE KEY" || b.encryptedHeader)
                result.error = CertError::EncryptedKey;
            else if (b.label != "PRIVATE KEY" && b.label != "RSA PRIVATE KEY" && b.label != "EC PRIVATE KEY")
                result.error = CertError::NotKey;
            else if ((result.error = derPrivateKey(b.der.data(), b.der.size(), result.key)) ==
                     CertError::TrailingBytes)
                result.error = CertError::NotKey;
        }
    }
    if (result.error != CertError::None) result.key = {};
    return result;
}

Pkcs12Content openPkcs12(const void* data, std::size_t size, std::string_view password)
{
    Pkcs12Content result;
    if ((result.error = checkSize(data, size)) != CertError::None) return result;
    if (password.size() > 1024) {
        result.error = CertError::WrongPassword;
        return result;
    }
    ScopedDefaultContext context(pkcs12Context());
    const auto* p = static_cast<const unsigned char*>(data);
    const unsigned char* q = p;
    std::unique_ptr<PKCS12, void (*)(PKCS12*)> p12(d2i_PKCS12(nullptr, &q, static_cast<long>(size)),
                                                   PKCS12_free);
    if (!p12) {
        result.error = CertError::NotPkcs12;
    } else if (q != p + size) {
        result.error = CertError::TrailingBytes;
    } else {
        // NUL-terminated copy for the library, wiped on the way out.
        SecretBytes pass(password.data(), password.size());
        pass.append("", 1);
        const char* pw = reinterpret_cast<const char*>(pass.data());
        if (PKCS12_mac_present(p12.get()) &&
            PKCS12_verify_mac(p12.get(), pw, static_cast<int>(password.size())) != 1) {
            result.error = CertError::WrongPassword;
        } else {
            EVP_PKEY* key = nullptr;
            X509* cert = nullptr;
            STACK_OF(X509)* ca = nullptr;
            if (PKCS12_parse(p12.get(), pw, &key, &cert, &ca) != 1) {
                result.error =
                    PKCS12_mac_present(p12.get()) ? CertError::IncompletePkcs12 : CertError::WrongPassword;
            } else {
                result.key = PrivateKey::adopt(key);
                result.certificate = Certificate::adopt(cert);
                for (int i = 0; ca && i < sk_X509_num(ca); ++i)
                    result.chain.push_back(Certificate::adopt(sk_X509_value(ca, i)));
                sk_X509_free(ca);
                if (!result.key.valid() || !result.certificate.valid() ||
                    !keyMatchesCertificate(result.key, result.certificate))
                    result.error = CertError::IncompletePkcs12;
            }
        }
    }
    ERR_clear_error();
    if (result.error != CertError::None) result = Pkcs12Content{result.error, {}, {}, {}};
    return result;
}

bool keyMatchesCertificate(const PrivateKey& key, const Certificate& certificate)
{
    if (!key.valid() || !certificate.valid()) return false;
    bool ok = X509_check_private_key(static_cast<X509*>(certificate.handle()),
                                     static_cast<EVP_PKEY*>(key.handle())) == 1;
    ERR_clear_error();
    return ok;
}

}   // namespace plat::crypto
