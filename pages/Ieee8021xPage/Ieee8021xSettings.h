// The printer's IEEE 802.1X settings as one value record, read from and written into the JSON
// settings under "Setting/IEEE802dot1XCfg/": the wired port authentication and the EAP settings
// that wired 802.1X and an Enterprise Wi-Fi type share. -1 stands for a value the printer did not
// report (or reported in a text this page does not know); such a value is never written. The user
// ID, password and server ID travel sealed; one that did not open stays unknown (shown empty, left
// out of every write) until it is typed. The anonymous name is the outer identity the printer
// keeps in plain text.
#pragma once

#include "pagekit/FrameworkUtil.h"
#include "pagekit/SettingTexts.h"
#include "platform/crypto/Certificate.h"

#include <cstddef>
#include <string>

namespace ieee8021xpage {

using plat::crypto::SecretBytes;

namespace eap {
constexpr int Tls = 0;
constexpr int PeapTls = 1;
constexpr int PeapMschapV2 = 2;
constexpr int Ttls = 3;
}   // namespace eap

constexpr int kMaxTextLength = 128;

// A sealed value: known once it opened or was typed.
struct SealedText {
    SecretBytes text;
    bool known = false;
    bool operator==(const SealedText& o) const { return known == o.known && text == o.text; }
};

struct EapSettings {
    int method = -1;   // eap::Tls ... eap::Ttls
    std::string anonymousName;
    SealedText userId, password;
    int certificateValidation = -1;   // 0 Disable, 1 Enable
    SealedText serverId;
    int strength = -1;   // 0 Low, 1 Medium, 2 High
};

struct Ieee8021xSettings {
    int wired = -1;   // 0 Disable, 1 Enable
    EapSettings eap;
    bool wifiEnterprise = false;   // the printer's Wi-Fi encryption type is an Enterprise type
};

// The vocabularies: exact texts; an unknown text reads as -1, -1 or an unknown value writes as the
// empty text (and the store then leaves the key out).
int EapMethodTextToValue(const std::string& text);
std::string EapMethodValueToText(int value);
int StrengthTextToValue(const std::string& text);
std::string StrengthValueToText(int value);
bool IsEnterpriseType(const std::string& encryptionType);   // contains "Enterprise"

// What a method sends beside the user ID.
bool MethodSendsPassword(int method);        // PEAP-MSCHAPv2, EAP-TTLS
bool MethodSendsAnonymousName(int method);   // PEAP-TLS, PEAP-MSCHAPv2, EAP-TTLS
// Whether the EAP part is in use: wired 802.1X on, or an Enterprise Wi-Fi type.
bool EapInUse(int wired, bool wifiEnterprise);

std::string Ieee8021xKeyPath(const std::string& name);   // "Setting/IEEE802dot1XCfg/" + name
extern const char* const kWiredKey;
extern const char* const kWifiEncryptionKey;   // "Setting/WifiCfg/EncType_Select"

// Reading: false, the record unchanged, when the printer's data lacks the wired key. The Wi-Fi
// flag keeps its value when the data holds no encryption type.
bool LoadIeee8021xSettings(const pagekit::JsonParserRef& data, Ieee8021xSettings& record);
// Writing: the wired key, then, while the EAP part is in use, the EAP keys the method sends. The
// Wi-Fi type is the one the data being written holds (the type the same request sets), else the
// record's.
void StoreIeee8021xSettings(const Ieee8021xSettings& record, const pagekit::JsonParserRef& data);

// The comparison of the page's records: the wired value, then the EAP fields in use.
bool IsIeee8021xModified(const Ieee8021xSettings& current, const Ieee8021xSettings& saved);

// The input as the page's controls hold it, for the page's check.
struct EapInput {
    int wired = -1;
    int method = -1;
    std::size_t userIdLength = 0, passwordLength = 0, anonymousNameLength = 0;
    bool userIdUnknown = false;   // a stored user ID that did not open, not typed over
};
bool IsEapInputValid(const EapInput& input, bool wifiEnterprise);

// The sealed form of a text (base64 of the envelope under the built-in pass phrase) and back.
using pagekit::OpenSecretText;
using pagekit::SealSecretText;

}   // namespace ieee8021xpage
