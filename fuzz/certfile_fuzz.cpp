// Certificate, key and PKCS#12 files: each reader either refuses the bytes or gives an object
// whose own encoding reads back to the same thing.
#include "fuzz/FuzzCheck.h"
#include "platform/crypto/Certificate.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace plat::crypto;
    CertificateList list = readCertificates(data, size);
    check((list.error == CertError::None) == !list.certificates.empty());
    for (const Certificate& c : list.certificates) {
        (void)c.details();
        const auto der = c.der();
        CertificateList again = readCertificates(der.data(), der.size());
        check(again.error == CertError::None && again.certificates.size() == 1);
        check(again.certificates[0].der() == der);
    }

    KeyResult key = readPrivateKey(data, size);
    check((key.error == CertError::None) == key.key.valid());
    if (key.key.valid()) {
        const SecretBytes pem = key.key.pem();
        check(readPrivateKey(pem.data(), pem.size()).error == CertError::None);
        if (!list.certificates.empty()) (void)keyMatchesCertificate(key.key, list.certificates[0]);
    }

    // The first byte chooses a password length, the rest is the file.
    if (size > 0) {
        std::size_t pwLen = data[0] % 8u;
        if (pwLen < size) {
            std::string_view password(reinterpret_cast<const char*>(data + 1), pwLen);
            Pkcs12Content p12 = openPkcs12(data + 1 + pwLen, size - 1 - pwLen, password);
            check((p12.error == CertError::None) == (p12.certificate.valid() && p12.key.valid()));
        }
    }
    return 0;
}
