// A self-signed server certificate and its new private key, as a printer makes one for itself:
// an RSA or EC key of the size asked for, signed with the hash asked for, a random serial, the
// common name as subject and issuer, the DNS and IP alternative names, and a validity of whole
// years from a given UTC time. Requests outside the supported choices are refused and say why.
#pragma once

#include "platform/crypto/Certificate.h"

#include <string>
#include <vector>

namespace plat::crypto {

enum class KeyKind { Rsa, Ec };
enum class SignatureHash { Sha1, Sha256, Sha384, Sha512 };

// A UTC time; the time of day may be 00:00:00.
struct UtcTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct SelfSignedRequest {
    KeyKind kind = KeyKind::Rsa;
    int bits = 2048;   // RSA 1024, 2048, 3072 or 4096; EC 256, 384 or 521 (the NIST P curves)
    SignatureHash hash = SignatureHash::Sha256;
    std::string commonName;                 // UTF-8, 1 to 64 characters
    std::vector<std::string> dnsNames;      // subject alternative names of type DNS
    std::vector<std::string> ipAddresses;   // dotted IPv4 texts, alternative names of type IP
    UtcTime notBefore;
    int validityYears = 1;   // 1 to 100; notAfter is notBefore that many years on
};

enum class MakeCertError {
    None,
    KeySize,      // a size the key kind does not offer
    CommonName,   // empty, longer than 64 bytes or not UTF-8
    AltName,      // an empty DNS name or a text that is no IPv4 address
    NotBefore,    // no real date or time, or before 1950 or after 9999
    Validity,     // outside 1 to 100 years, or ending after 9999
    Library,      // the cryptographic library failed
};
const char* makeCertErrorText(MakeCertError error);

struct SelfSignedCertificate {
    MakeCertError error = MakeCertError::None;
    Certificate certificate;
    PrivateKey key;
};

SelfSignedCertificate makeSelfSignedCertificate(const SelfSignedRequest& request);

}   // namespace plat::crypto
