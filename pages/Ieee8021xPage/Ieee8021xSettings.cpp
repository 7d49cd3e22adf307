#include "pages/Ieee8021xPage/Ieee8021xSettings.h"

#include <array>

namespace ieee8021xpage {

// JsonParserRef and the setting texts' helpers (SettingTexts.h).
using namespace pagekit;

namespace {

const char* const kPagePath = "Setting/IEEE802dot1XCfg/";

const std::array<const char*, 4> kMethods{"EAP-TLS", "PEAP-TLS", "PEAP-MSCHAPv2", "EAP-TTLS"};
const std::array<const char*, 3> kStrengths{"Low", "Medium", "High"};

void loadSealed(const JsonParserRef& data, const std::string& key, SealedText& value)
{
    std::string stored = KeyText(data, key);
    value.known = stored.empty() ? true : OpenSecretText(stored, value.text);
    if (stored.empty()) value.text.clear();
}
// A sealed value; an unknown one is left out.
void writeSealed(const JsonParserRef& data, const std::string& key, const SealedText& value)
{
    if (!value.known) return;
    std::string sealed;
    if (value.text.empty() || SealSecretText(value.text, sealed)) data.SetText(key, sealed);
}

const std::string kUserId = "Eap/ClientAuth/UserId", kPassword = "Eap/ClientAuth/Password",
                  kAnonymousName = "Eap/ClientAuth/AnonymousName",
                  kValidation = "Eap/ServerAuth/CertificateValidation_Select",
                  kServerId = "Eap/ServerAuth/ServerId", kMethod = "EapType_Select",
                  kStrength = "Eap/EncryptionStrength_Select";

bool within(std::size_t length, std::size_t minimum) { return length >= minimum && length <= kMaxTextLength; }

}   // namespace

const char* const kWiredKey = "Setting/IEEE802dot1XCfg/IEEE802dot1X_WiredLan_Select";
const char* const kWifiEncryptionKey = "Setting/WifiCfg/EncType_Select";

int EapMethodTextToValue(const std::string& t) { return WordIndex(kMethods, t); }
std::string EapMethodValueToText(int v) { return WordAt(kMethods, v); }
int StrengthTextToValue(const std::string& t) { return WordIndex(kStrengths, t); }
std::string StrengthValueToText(int v) { return WordAt(kStrengths, v); }
bool IsEnterpriseType(const std::string& t) { return t.find("Enterprise") != std::string::npos; }

bool MethodSendsPassword(int m) { return m == eap::PeapMschapV2 || m == eap::Ttls; }
bool MethodSendsAnonymousName(int m) { return m == eap::PeapTls || MethodSendsPassword(m); }
bool EapInUse(int wired, bool wifiEnterprise) { return wired == 1 || wifiEnterprise; }

std::string Ieee8021xKeyPath(const std::string& name) { return kPagePath + name; }

bool LoadIeee8021xSettings(const JsonParserRef& data, Ieee8021xSettings& r)
{
    std::string wired;
    if (!ReadKeyText(data, kWiredKey, wired)) return false;
    r.wired = pagekit::EnableTextToValue(wired);
    EapSettings& e = r.eap;
    e.method = EapMethodTextToValue(KeyText(data, Ieee8021xKeyPath(kMethod)));
    loadSealed(data, Ieee8021xKeyPath(kUserId), e.userId);
    loadSealed(data, Ieee8021xKeyPath(kPassword), e.password);
    e.anonymousName = KeyText(data, Ieee8021xKeyPath(kAnonymousName));
    e.certificateValidation = pagekit::EnableTextToValue(KeyText(data, Ieee8021xKeyPath(kValidation)));
    loadSealed(data, Ieee8021xKeyPath(kServerId), e.serverId);
    e.strength = StrengthTextToValue(KeyText(data, Ieee8021xKeyPath(kStrength)));
    std::string type;
    if (ReadKeyText(data, kWifiEncryptionKey, type)) r.wifiEnterprise = IsEnterpriseType(type);
    return true;
}

void StoreIeee8021xSettings(const Ieee8021xSettings& r, const JsonParserRef& data)
{
    WriteChoiceText(data, kWiredKey, pagekit::EnableValueToText(r.wired));
    std::string type;
    const bool enterprise =
        ReadKeyText(data, kWifiEncryptionKey, type) ? IsEnterpriseType(type) : r.wifiEnterprise;
    if (!EapInUse(r.wired, enterprise)) return;
    const EapSettings& e = r.eap;
    WriteChoiceText(data, Ieee8021xKeyPath(kMethod), EapMethodValueToText(e.method));
    writeSealed(data, Ieee8021xKeyPath(kUserId), e.userId);
    if (MethodSendsPassword(e.method)) writeSealed(data, Ieee8021xKeyPath(kPassword), e.password);
    if (MethodSendsAnonymousName(e.method)) data.SetText(Ieee8021xKeyPath(kAnonymousName), e.anonymousName);
    WriteChoiceText(data, Ieee8021xKeyPath(kValidation), pagekit::EnableValueToText(e.certificateValidation));
    writeSealed(data, Ieee8021xKeyPath(kServerId), e.serverId);
    WriteChoiceText(data, Ieee8021xKeyPath(kStrength), StrengthValueToText(e.strength));
}

bool IsIeee8021xModified(const Ieee8021xSettings& c, const Ieee8021xSettings& s)
{
    if (c.wired != s.wired) return true;
    if (!EapInUse(c.wired, c.wifiEnterprise)) return false;
    const EapSettings &a = c.eap, &b = s.eap;
    if (a.method != b.method || a.certificateValidation != b.certificateValidation ||
        !(a.serverId == b.serverId) || a.strength != b.strength || !(a.userId == b.userId))
        return true;
    if (MethodSendsPassword(a.method) && !(a.password == b.password)) return true;
    return MethodSendsAnonymousName(a.method) && a.anonymousName != b.anonymousName;
}

bool IsEapInputValid(const EapInput& in, bool wifiEnterprise)
{
    if (!EapInUse(in.wired, wifiEnterprise)) return true;
    if (!in.userIdUnknown && !within(in.userIdLength, 1)) return false;
    if (MethodSendsPassword(in.method) && !within(in.passwordLength, 1)) return false;
    return !MethodSendsAnonymousName(in.method) || within(in.anonymousNameLength, 0);
}

}   // namespace ieee8021xpage
