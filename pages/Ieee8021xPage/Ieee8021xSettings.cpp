#include "pages/Ieee8021xPage/Ieee8021xSettings.h"

#include "platform/crypto/Crypto.h"

#include <array>

namespace ieee8021xpage {

using pagekit::JsonParserRef;

namespace {

const char* const kPagePath = "Setting/IEEE802dot1XCfg/";

const std::array<const char*, 4> kMethods{"EAP-TLS", "PEAP-TLS", "PEAP-MSCHAPv2", "EAP-TTLS"};
const std::array<const char*, 3> kStrengths{"Low", "Medium", "High"};

template <std::size_t N> int indexOf(const std::array<const char*, N>& texts, const std::string& t)
{
    for (std::size_t i = 0; i < N; ++i)
        if (t == texts[i]) return int(i);
    return -1;
}
template <std::size_t N> std::string textAt(const std::array<const char*, N>& texts, int v)
{
    return v >= 0 && std::size_t(v) < N ? texts[std::size_t(v)] : "";
}

bool read(const JsonParserRef& data, const std::string& key, std::string& out)
{
    return data.GetText(key, out) == pagekit::util::Ok;
}
std::string text(const JsonParserRef& data, const std::string& key)
{
    std::string t;
    data.GetText(key, t);
    return t;
}
// A vocabulary value; one without a text is left out.
void writeChoice(const JsonParserRef& data, const std::string& key, const std::string& t)
{
    if (!t.empty()) data.SetText(key, t);
}
void loadSealed(const JsonParserRef& data, const std::string& key, SealedText& value)
{
    std::string stored = text(data, key);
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

int EapMethodTextToValue(const std::string& t) { return indexOf(kMethods, t); }
std::string EapMethodValueToText(int v) { return textAt(kMethods, v); }
int StrengthTextToValue(const std::string& t) { return indexOf(kStrengths, t); }
std::string StrengthValueToText(int v) { return textAt(kStrengths, v); }
bool IsEnterpriseType(const std::string& t) { return t.find("Enterprise") != std::string::npos; }

bool MethodSendsPassword(int m) { return m == eap::PeapMschapV2 || m == eap::Ttls; }
bool MethodSendsAnonymousName(int m) { return m == eap::PeapTls || MethodSendsPassword(m); }
bool EapInUse(int wired, bool wifiEnterprise) { return wired == 1 || wifiEnterprise; }

std::string Ieee8021xKeyPath(const std::string& name) { return kPagePath + name; }

bool SealSecretText(const SecretBytes& secret, std::string& out)
{
    out.clear();
    pagekit::Bytes plain(secret.data(), secret.data() + secret.size()), sealed;
    const bool ok =
        pagekit::EncryptWithBuiltInPassPhrase(plain, sealed) && pagekit::Base64Encode(sealed, out);
    plat::crypto::wipe(plain.data(), plain.size());
    if (!ok) out.clear();
    return ok;
}

bool OpenSecretText(const std::string& stored, SecretBytes& out)
{
    out.clear();
    pagekit::Bytes sealed, plain;
    if (stored.empty() || !pagekit::Base64Decode(stored, sealed) ||
        !pagekit::DecryptWithBuiltInPassPhrase(sealed, plain))
        return false;
    out.assign(plain.data(), plain.size());
    plat::crypto::wipe(plain.data(), plain.size());
    return true;
}

bool LoadIeee8021xSettings(const JsonParserRef& data, Ieee8021xSettings& r)
{
    std::string wired;
    if (!read(data, kWiredKey, wired)) return false;
    r.wired = pagekit::EnableTextToValue(wired);
    EapSettings& e = r.eap;
    e.method = EapMethodTextToValue(text(data, Ieee8021xKeyPath(kMethod)));
    loadSealed(data, Ieee8021xKeyPath(kUserId), e.userId);
    loadSealed(data, Ieee8021xKeyPath(kPassword), e.password);
    e.anonymousName = text(data, Ieee8021xKeyPath(kAnonymousName));
    e.certificateValidation = pagekit::EnableTextToValue(text(data, Ieee8021xKeyPath(kValidation)));
    loadSealed(data, Ieee8021xKeyPath(kServerId), e.serverId);
    e.strength = StrengthTextToValue(text(data, Ieee8021xKeyPath(kStrength)));
    std::string type;
    if (read(data, kWifiEncryptionKey, type)) r.wifiEnterprise = IsEnterpriseType(type);
    return true;
}

void StoreIeee8021xSettings(const Ieee8021xSettings& r, const JsonParserRef& data)
{
    writeChoice(data, kWiredKey, pagekit::EnableValueToText(r.wired));
    std::string type;
    const bool enterprise = read(data, kWifiEncryptionKey, type) ? IsEnterpriseType(type) : r.wifiEnterprise;
    if (!EapInUse(r.wired, enterprise)) return;
    const EapSettings& e = r.eap;
    writeChoice(data, Ieee8021xKeyPath(kMethod), EapMethodValueToText(e.method));
    writeSealed(data, Ieee8021xKeyPath(kUserId), e.userId);
    if (MethodSendsPassword(e.method)) writeSealed(data, Ieee8021xKeyPath(kPassword), e.password);
    if (MethodSendsAnonymousName(e.method)) data.SetText(Ieee8021xKeyPath(kAnonymousName), e.anonymousName);
    writeChoice(data, Ieee8021xKeyPath(kValidation), pagekit::EnableValueToText(e.certificateValidation));
    writeSealed(data, Ieee8021xKeyPath(kServerId), e.serverId);
    writeChoice(data, Ieee8021xKeyPath(kStrength), StrengthValueToText(e.strength));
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
