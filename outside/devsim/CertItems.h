// The certificate items of the "Network" block category: the printer opens each one, checks it
// (a certificate, a key that belongs to the stored certificate, a PKCS#12 file with the password
// in front of it) and reports what it holds under its status keys.
#pragma once

#include "platform/crypto/Certificate.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devsim {

// "OwnCert<Family><Slot><Form>": family "Ipsec", "SslTls" or "IEEE802dot1X"; slot "ClientCert",
// "ServerCert", "CaCert1" or "CaCert2"; form "Pkcs12", "Pem" or "KeyPem".
struct CertItemName {
    std::string family, slot, form;
    std::string item(const std::string& form) const { return "OwnCert" + family + slot + form; }
    // "Setting/CertSts/OwnCert/<Family>/<ClientCert|ServerCert|CACert1|CACert2>/".
    std::string statusPrefix() const;
};
std::optional<CertItemName> parseCertItem(const std::string& item);

struct CertItemOutcome {
    bool accepted = false;
    std::vector<std::pair<std::string, std::string>> items;   // item and its plain content to keep
    std::map<std::string, std::string> statusKeys;
};

// What storing the opened content of a certificate item does. `stored` opens an item the printer
// already keeps (the certificate a key must belong to).
CertItemOutcome acceptCertItem(const CertItemName& name, const std::string& plain,
                               const std::function<std::optional<std::string>(const std::string&)>& stored);
// The status keys after a certificate item went: "No Certificate" and empty details.
std::map<std::string, std::string> clearedCertStatus(const CertItemName& name);
// The IPsec certificates' "Status" keys as the settings use them: "Used" while IPsec is on and a
// policy in use authenticates a side of its chosen IKE version by certificate, else "Unused";
// slots without a certificate keep "No Certificate". `setting` reads a key ("" when missing).
std::map<std::string, std::string>
ipsecCertificateUse(const std::function<std::string(const std::string&)>& setting);

// The self-signed certificate the printer makes for its secure server when a settings apply
// carries a key of "Setting/CertCfg/SelfSignedCertUpdate/": the key and hash "KeySize" names,
// the first name of "CommonName" as CN and every name as a DNS or IP alternative name, from
// "NotBefore" for "ValidityPreiod" years. `setting` reads a key as it stands once the apply is
// taken ("" when missing). Refused (with the reason) for a key size it does not know, names
// outside "CommonName_LenSpec" or not made of host names and IPv4 addresses, a date that is not
// "YYYY-MM-DD hh:mm:ss" or is outside "NotBefore_DateSpec", or a validity outside 1 to 10.
struct SelfSignedOutcome {
    std::string refusal;   // empty when made
    std::string certificatePem;
    plat::crypto::SecretBytes keyPem;
    std::map<std::string, std::string> statusKeys;   // "Setting/CertSts/SelfSignedCert/..."
};
extern const char* const kSelfSignedUpdatePrefix;     // "Setting/CertCfg/SelfSignedCertUpdate/"
extern const char* const kSelfSignedRenewalKeys[4];   // KeySize, CommonName, NotBefore, ValidityPreiod
SelfSignedOutcome makeSelfSignedCert(const std::function<std::string(const std::string&)>& setting);
// The TLS certificates' "Status" keys as "Setting/SslTlsCfg/ServerCert" uses them: the
// self-signed one is "Used" while it is "SelfSignedCert", the CA-signed one and its CA
// certificates while it is "CASignedCert"; the others "Unused". Slots without a certificate keep
// "No Certificate".
std::map<std::string, std::string>
tlsCertificateUse(const std::function<std::string(const std::string&)>& setting);

// "ServerCert<n>Pem": CA certificate n of the printer's numbered list, n from 1 to the second
// number of "Setting/CertSts/ServerCertIndex_IntSpec" (10 without it, at most 100). Any other
// number gives 0 (refused); a name of another form gives nothing. `setting` as above.
std::optional<int> parseServerCertItem(const std::string& item,
                                       const std::function<std::string(const std::string&)>& setting);
// Storing CA certificate n: certificates only, kept as sent; its status "Used" with the details
// under "Setting/CertSts/ServerCert_<n>/".
CertItemOutcome acceptServerCert(int n, const std::string& plain);
// The status keys of CA certificate n after it went.
std::map<std::string, std::string> clearedServerCertStatus(int n);

}   // namespace devsim
