// Certificates, private keys and PKCS#12 files as they arrive from users and peers: each reader
// takes at most kMaxCertInput bytes, refuses anything it cannot account for completely (trailing
// bytes, encrypted keys, a PKCS#12 whose MAC does not check) and says why. Secrets and key
// material travel in SecretBytes, which wipes its memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::crypto {

constexpr std::size_t kMaxCertInput = std::size_t{1} << 20;

// A byte holder that clears its memory whenever it lets it go (clear, assignment, destruction).
class SecretBytes {
public:
    SecretBytes() = default;
    SecretBytes(const void* data, std::size_t size);
    explicit SecretBytes(std::string_view text) : SecretBytes(text.data(), text.size()) {}
    SecretBytes(const SecretBytes& other) : SecretBytes(other.data(), other.size()) {}
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(const SecretBytes& other);
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    ~SecretBytes() { clear(); }

    void assign(const void* data, std::size_t size);
    void append(const void* data, std::size_t size);
    void clear();

    const std::uint8_t* data() const { return m_bytes.data(); }
    std::size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    std::string_view view() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }
    bool operator==(const SecretBytes& other) const { return view() == other.view(); }

private:
    void reserveWiping(std::size_t size);
    std::vector<std::uint8_t> m_bytes;
};

enum class CertError {
    None,
    Empty,
    TooLarge,
    NotCertificate,   // neither CERTIFICATE blocks nor one DER certificate
    TrailingBytes,    // a readable start followed by bytes that are no part of it
    NotKey,
    EncryptedKey,   // keys must come unencrypted
    NotPkcs12,
    WrongPassword,      // the PKCS#12 MAC does not check with the password given
    IncompletePkcs12,   // no certificate or no key inside, or the key does not belong to it
    KeyMismatch,        // a key that does not belong to its certificate
};
const char* certErrorText(CertError error);

// The texts under which a certificate is described: names as RFC 2253, dates UTC as
// "YYYY-MM-DD hh:mm:ss", the fingerprint SHA-256 as colon-separated upper-case hex.
struct CertDetails {
    std::string subject, issuer, version, serialNumber, signatureAlgorithm, notBefore, notAfter,
        subjectPublicKeyInfo, fingerprint, keyUsage;
    bool isCa = false;
};

class Certificate {
public:
    Certificate() = default;
    bool valid() const { return m_handle != nullptr; }
    CertDetails details() const;
    std::vector<std::uint8_t> der() const;
    std::string pem() const;
    void* handle() const { return m_handle.get(); }   // X509*
    static Certificate adopt(void* x509);

private:
    std::shared_ptr<void> m_handle;
};

class PrivateKey {
public:
    PrivateKey() = default;
    bool valid() const { return m_handle != nullptr; }
    SecretBytes pem() const;                          // PKCS#8, unencrypted
    void* handle() const { return m_handle.get(); }   // EVP_PKEY*
    static PrivateKey adopt(void* pkey);

private:
    std::shared_ptr<void> m_handle;
};

struct CertificateList {
    CertError error = CertError::None;
    std::vector<Certificate> certificates;   // at least one when error is None
};
struct KeyResult {
    CertError error = CertError::None;
    PrivateKey key;
};
struct Pkcs12Content {
    CertError error = CertError::None;
    Certificate certificate;
    PrivateKey key;
    std::vector<Certificate> chain;
};

// PEM of one or more CERTIFICATE blocks (whitespace between and around them only), or exactly
// one DER certificate.
CertificateList readCertificates(const void* data, std::size_t size);
// One unencrypted private key: PEM ("PRIVATE KEY", "RSA PRIVATE KEY", "EC PRIVATE KEY") or DER.
KeyResult readPrivateKey(const void* data, std::size_t size);
// A PKCS#12 file with its password (UTF-8); the MAC is checked, old algorithms are read too.
// The certificate and the key inside must belong together.
Pkcs12Content openPkcs12(const void* data, std::size_t size, std::string_view password);

bool keyMatchesCertificate(const PrivateKey& key, const Certificate& certificate);

}   // namespace plat::crypto
