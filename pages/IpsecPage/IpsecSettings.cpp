/*
 * Translates IPsec settings between the keyed texts of the device data and the records the dialogs
 * edit, and decides when records are equal or complete. Loading starts at LoadIpsecSettings and
 * goes down through policies, rules, IKE sides and algorithms, each step adding its part to the
 * key path; storing takes the same way back. Word tables link texts and numbers in both
 * directions. Storing, comparing and completeness go by the choices in force, so a setting that
 * the current mode does not use is mostly neither written nor compared.
 */
#include "pages/IpsecPage/IpsecSettings.h"

#include <algorithm>
#include <array>

namespace ipsecpage {

// JsonParserRef and the setting texts' helpers (SettingTexts.h).
using namespace pagekit;

namespace {

const char* const kPagePath = "Setting/IpsecCfg/";

// A word's position in its table is its value in the record, so the order must not change. "IPsec"
// at position 2, for example, is what the tests for accessControl == 2 rely on.
const std::array<const char*, 3> kAccess{"Permit Access", "Refuse Access", "IPsec"};
const std::array<const char*, 9> kLocal{"Any addresses",
                                        "Use automatically acquired IPv4 address",
                                        "IPv4 Address",
                                        "IPv6 Address",
                                        "IPv6 Link-Local Address",
                                        "IPv6 Stateful Address",
                                        "IPv6 Stateless Address 1",
                                        "IPv6 Stateless Address 2",
                                        "IPv6 Stateless Address 3"};
const std::array<const char*, 2> kPortMethod{"Service Name", "Port Number"};
// TCP at 1 and UDP at 2 are the two transports for which ports are stored and compared.
const std::array<const char*, 5> kTransport{"Any", "TCP", "UDP", "ICMPv4", "ICMPv6"};
const std::array<const char*, 2> kIkeVersion{"IKEv1", "IKEv2"};
const std::array<const char*, 2> kEncapsulation{"Transport Mode", "Tunnel Mode"};
const std::array<const char*, 2> kProtocol{"ESP", "AH"};
// Position 0 is the method that needs a key; the completeness, storing and dialog code all test
// for 0.
const std::array<const char*, 2> kAuthMethod{"Pre-Shared Key", "Certificate"};
// The ID edit and the key fragment use these positions as well: 1 asks for "=", 2 switches to the
// address control, 3 checks a domain name and 4 asks for "@".
const std::array<const char*, 5> kIdType{"Arbitrary String", "Distinguished Name", "IP Address", "FQDN",
                                         "Email Address"};
const std::array<const char*, 8> kEncryption{"Any",         "AES-CBC-128", "AES-CBC-192", "AES-CBC-256",
                                             "AES-GCM-128", "AES-GCM-192", "AES-GCM-256", "3DES"};
const std::array<const char*, 6> kHash{"Any", "SHA-1", "SHA-256", "SHA-384", "SHA-512", "MD5"};

bool dhGroup(int n) { return n == 1 || n == 2 || n == 5 || (n >= 14 && n <= 30); }

// Leading decimal digits; 0 when there are none (or too many to be a count).
int leadingDecimal(const std::string& t)
{
    int v = 0;
    for (std::size_t i = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Stops before int can overflow: v is at most 100000000 here, so the next step gives at
        // most 1000000009. A longer number returns 0, not a cut-off value.
        if (v > 100000000) return 0;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// Gives one part more than there are commas and keeps empty parts: "1,,3" gives "1", "" and "3",
// and an empty text gives one empty part.
std::vector<std::string> splitComma(const std::string& t)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = t.find(',', start);
        parts.push_back(t.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The second number of an "_IntSpec" text, or -1 when the text has fewer than two numbers.
int secondSpecNumber(const std::string& t)
{
    const auto parts = splitComma(t);
    // Both numbers must be there and consist of digits, though just the second is returned: "1,10"
    // gives 10, while "1," and "a,10" give -1. Further parts are ignored.
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return -1;
    if (parts[0].find_first_not_of("0123456789") != std::string::npos ||
        parts[1].find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return leadingDecimal(parts[1]);
}

const std::string ikeV1Side = "Ikev1/", ikeV2Local = "Ikev2/Local/", ikeV2Remote = "Ikev2/Remote/";
const std::string ikeV1Algorithms = "Ikev1/AlgorithmIke/", ikeV2Algorithms = "Ikev2/AlgorithmIke/";

void loadOffered(const JsonParserRef& data, const std::string& kind, const char* name,
                 int (*toValue)(const std::string&), std::vector<int>& list)
{
    // A list that is already filled is kept, so loading into the same record again does not append
    // the items twice.
    if (!list.empty()) return;
    // The offered values lie directly under the page path, not under a policy, so all policies
    // read the same list for a given kind.
    const std::string spec = KeyText(data, kPagePath + kind + name + "_SelectSpec");
    if (spec.empty()) return;
    // A word that toValue does not know is still added, under whatever value it returns;
    // FillOfferedCombo leaves negative values out when it shows the list.
    for (const std::string& piece : splitComma(spec)) list.push_back(toValue(piece));
}

bool sameAlgorithms(const AlgorithmSettings& a, const AlgorithmSettings& b)
{
    // The offered lists are left out, since they describe what can be chosen and not what is set.
    return a.encryption == b.encryption && a.authentication == b.authentication &&
        a.keyExchange == b.keyExchange;
}

// A side whose method the printer did not report is not complete: the IKE dialog asks for it.
bool sideComplete(const IkeAuthSettings& s, int kind)
{
    if (s.method < 0) return false;
    if (s.method != 0) return true;
    // Kind 1 needs just the key, kind 2 an ID as well. The test is for content; the known flags
    // are not consulted.
    return !s.preSharedKey.empty() && (kind != 2 || !s.id.empty());
}

}   // namespace

const char* const kDefaultPolicyPath = "Setting/IpsecCfg/DefaultPolicy/";

// Each pair of functions below uses one table in both directions, so a word that was read is
// written back in the same spelling.
int AccessControlTextToValue(const std::string& t) { return WordIndex(kAccess, t); }
std::string AccessControlToText(int v) { return WordAt(kAccess, v); }
int LocalAddressTextToValue(const std::string& t) { return WordIndex(kLocal, t); }
std::string LocalAddressToText(int v) { return WordAt(kLocal, v); }
int PortMethodTextToValue(const std::string& t) { return WordIndex(kPortMethod, t); }
std::string PortMethodToText(int v) { return WordAt(kPortMethod, v); }
int TransportTextToValue(const std::string& t) { return WordIndex(kTransport, t); }
std::string TransportToText(int v) { return WordAt(kTransport, v); }
int IkeVersionTextToValue(const std::string& t) { return WordIndex(kIkeVersion, t); }
std::string IkeVersionToText(int v) { return WordAt(kIkeVersion, v); }
int EncapsulationTextToValue(const std::string& t) { return WordIndex(kEncapsulation, t); }
std::string EncapsulationToText(int v) { return WordAt(kEncapsulation, v); }
int SecurityProtocolTextToValue(const std::string& t) { return WordIndex(kProtocol, t); }
std::string SecurityProtocolToText(int v) { return WordAt(kProtocol, v); }
int AuthMethodTextToValue(const std::string& t) { return WordIndex(kAuthMethod, t); }
std::string AuthMethodToText(int v) { return WordAt(kAuthMethod, v); }
int IdTypeTextToValue(const std::string& t) { return WordIndex(kIdType, t); }
std::string IdTypeToText(int v) { return WordAt(kIdType, v); }
int EncryptionTextToValue(const std::string& t) { return WordIndex(kEncryption, t); }
std::string EncryptionToText(int v) { return WordAt(kEncryption, v); }
int HashTextToValue(const std::string& t) { return WordIndex(kHash, t); }
std::string HashToText(int v) { return WordAt(kHash, v); }

int KeyExchangeTextToValue(const std::string& t)
{
    if (t == "Any") return 0;
    static const std::string prefix = "DH Group";
    // The prefix has 8 characters, so 9 or 10 in all leave one or two digits: "DH Group14" passes
    // this test, while "DH Group" and "DH Group140" do not.
    if (t.size() <= prefix.size() || t.size() > prefix.size() + 2 || t.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = t.substr(prefix.size());
    // A leading zero is refused, so each group has a single spelling. The length test above makes
    // sure that digits[0] exists.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return -1;
    const int n = leadingDecimal(digits);
    // The group number itself is the value, which leaves gaps: 14 is accepted, while 3 gives -1.
    return dhGroup(n) ? n : -1;
}

std::string KeyExchangeToText(int v)
{
    if (v == 0) return "Any";
    // An unknown value, -1 included, gives an empty text.
    return dhGroup(v) ? "DH Group" + std::to_string(v) : "";
}

std::string IpsecKeyPath(const std::string& name) { return kPagePath + name; }
std::string GroupPolicyPath(int index)
{
    // Index 3 gives "Setting/IpsecCfg/Policy_3/". The closing slash lets callers append an entry
    // name directly.
    return kPagePath + std::string("Policy_") + std::to_string(index) + "/";
}

// ---- reading ----

void LoadAlgorithms(const JsonParserRef& data, const std::string& path, const std::string& kind,
                    AlgorithmSettings& a)
{
    struct Field {
        const char* name;
        int (*toValue)(const std::string&);
        int* value;
        std::vector<int>* offered;
    };
    // Each row ties an entry name to its converter and to the two members it fills, so one loop
    // serves all three algorithms.
    const Field fields[] = {{"Encryption", EncryptionTextToValue, &a.encryption, &a.offeredEncryption},
                            {"Authentication", HashTextToValue, &a.authentication, &a.offeredAuthentication},
                            {"KeyExchange", KeyExchangeTextToValue, &a.keyExchange, &a.offeredKeyExchange}};
    for (const Field& f : fields) {
        std::string t;
        // The kind is part of the entry name: "AlgorithmEsp/" and "Esp" lead to
        // "AlgorithmEsp/EspEncryption_Select" under the policy. When the entry is absent, the
        // value keeps what it held and the offered list is not read either.
        if (!ReadKeyText(data, path + kind + f.name + "_Select", t)) continue;
        *f.value = f.toValue(t);
        loadOffered(data, kind, f.name, f.toValue, *f.offered);
    }
}

void LoadIkeAuth(const JsonParserRef& data, const std::string& s, IkeAuthSettings& side)
{
    side.method = AuthMethodTextToValue(KeyText(data, s + "AuthenticationMethod_Select"));
    side.preSharedKeyKnown = OpenSecretText(KeyText(data, s + "PreSharedKey"), side.preSharedKey);
    std::string idType;
    // The ID is read just when its type is present; otherwise type, ID and flag keep their former
    // values.
    if (ReadKeyText(data, s + "IdType_Select", idType)) {
        side.idType = IdTypeTextToValue(idType);
        side.idKnown = OpenSecretText(KeyText(data, s + "Id"), side.id);
    }
}

void LoadIpsecRules(const JsonParserRef& data, const std::string& p, IpsecRuleSettings& r)
{
    r.ikeVersion = IkeVersionTextToValue(KeyText(data, p + "IkeVersion_Select"));
    // The sides are created on the first load. Later loads reuse them, so a record passed in with
    // sides must already hold one for ikeV1 and two for ikeV2, as the indexes below rely on it.
    if (r.ikeV1.sides.empty()) {
        r.ikeV1.kind = 1;
        r.ikeV1.sides.resize(1);
    }
    LoadIkeAuth(data, p + ikeV1Side, r.ikeV1.sides[0]);
    // The folder is spelled "Ikev1" but the entry prefix "IkeV1". Both spellings are part of the
    // key, so they must stay different.
    LoadAlgorithms(data, p + ikeV1Algorithms, "IkeV1", r.ikeV1.algorithms);
    if (r.ikeV2.sides.empty()) {
        r.ikeV2.kind = 2;
        r.ikeV2.sides.resize(2);
    }
    LoadIkeAuth(data, p + ikeV2Local, r.ikeV2.sides[0]);
    LoadIkeAuth(data, p + ikeV2Remote, r.ikeV2.sides[1]);
    LoadAlgorithms(data, p + ikeV2Algorithms, "IkeV2", r.ikeV2.algorithms);
    r.encapsulation = EncapsulationTextToValue(KeyText(data, p + "EncapsulationMode_Select"));
    r.remoteGateway = KeyText(data, p + "RemoteGateway");
    r.securityProtocol = SecurityProtocolTextToValue(KeyText(data, p + "SecurityProtocol_Select"));
    // Both protocols are loaded, whichever is selected, so the dialog can switch between them
    // without reading again.
    LoadAlgorithms(data, p + "AlgorithmEsp/", "Esp", r.esp);
    LoadAlgorithms(data, p + "AlgorithmAh/", "Ah", r.ah);
}

void LoadGroupPolicy(const JsonParserRef& data, GroupPolicySettings& g)
{
    // The path comes from g.index, so the caller must set the index before this call.
    const std::string p = GroupPolicyPath(g.index);
    g.enabled = pagekit::EnableTextToValue(KeyText(data, p + "Policy_Select"));
    g.accessControl = AccessControlTextToValue(KeyText(data, p + "AccessControl_Select"));
    LoadIpsecRules(data, p, g.rules);
    g.localAddress = LocalAddressTextToValue(KeyText(data, p + "LocalAddress_Select"));
    const std::string remote = KeyText(data, p + "RemoteAddress");
    g.remoteAddress = remote;
    g.prefixLength = 0;
    // A remote address ending in "/24" is split into the address and the length 24. Without a
    // slash the text is kept whole and the length stays 0, which StoreGroupPolicy takes as no
    // prefix.
    if (const auto slash = remote.find('/'); slash != std::string::npos) {
        g.remoteAddress = remote.substr(0, slash);
        g.prefixLength = leadingDecimal(remote.substr(slash + 1));
    }
    g.ports.method = PortMethodTextToValue(KeyText(data, p + "MethodOfChoosingPort_Select"));
    // An empty or non-numeric text gives 0 here, not -1.
    g.ports.serviceBits = leadingDecimal(KeyText(data, p + "ServiceName"));
    std::string spec;
    // The range of services is a page-wide entry, and its second number is the one kept. Without
    // that entry the former value stays.
    if (ReadKeyText(data, IpsecKeyPath("ServiceName_IntSpec"), spec))
        g.ports.offeredServices = secondSpecNumber(spec);
    g.ports.transport = TransportTextToValue(KeyText(data, p + "TransportProtocol_Select"));
    g.ports.localPorts = KeyText(data, p + "Local_PortNumber");
    g.ports.remotePorts = KeyText(data, p + "Remote_PortNumber");
}

void LoadIpsecSettings(const JsonParserRef& data, IpsecSettings& record)
{
    record.found = 0;
    std::string enabled;
    // This entry decides whether the data holds IPsec settings at all. Without it found stays 0,
    // the rest of the record is left as it was, and StoreIpsecSettings writes nothing.
    if (!ReadKeyText(data, IpsecKeyPath("Ipsec_Select"), enabled)) return;
    record.found = 1;
    record.enabled = pagekit::EnableTextToValue(enabled);
    record.defaultPolicy.accessControl =
        AccessControlTextToValue(KeyText(data, std::string(kDefaultPolicyPath) + "AccessControl_Select"));
    LoadIpsecRules(data, kDefaultPolicyPath, record.defaultPolicy.rules);
    std::string spec;
    // The number of policies is set once, while the list is still empty. A spec of "1,10" asks for
    // ten, cut to kMaxGroupPolicies if that is lower; -1 or 0 leaves the list empty.
    if (record.groupPolicies.empty() && ReadKeyText(data, IpsecKeyPath("PolicyIndex_IntSpec"), spec)) {
        const int count = secondSpecNumber(spec);
        if (count > 0) record.groupPolicies.resize(std::size_t(std::min(count, kMaxGroupPolicies)));
    }
    for (std::size_t i = 0; i < record.groupPolicies.size(); ++i) {
        // Policies are numbered from 1 in the data, so element 0 reads and writes under
        // "Policy_1/".
        record.groupPolicies[i].index = int(i + 1);
        LoadGroupPolicy(data, record.groupPolicies[i]);
    }
}

// ---- writing ----

void StoreAlgorithms(const AlgorithmSettings& a, const std::string& path, const std::string& kind,
                     const JsonParserRef& data)
{
    // The key names must match the ones LoadAlgorithms builds, or a stored choice would not be
    // found on the next load.
    WriteChoiceText(data, path + kind + "Encryption_Select", EncryptionToText(a.encryption));
    WriteChoiceText(data, path + kind + "Authentication_Select", HashToText(a.authentication));
    WriteChoiceText(data, path + kind + "KeyExchange_Select", KeyExchangeToText(a.keyExchange));
}

void StoreIkeAuth(const IkeAuthSettings& side, const std::string& s, const JsonParserRef& data)
{
    WriteChoiceText(data, s + "AuthenticationMethod_Select", AuthMethodToText(side.method));
    // Just method 0 has a key and an ID to store. For another method, or one not reported, the
    // entries in the data are not touched.
    if (side.method != 0) return;
    std::string sealed;
    // A key that was never known is not written, so the data keeps its entry and does not receive
    // an empty key in its place. The same holds when sealing fails.
    if (side.preSharedKeyKnown && SealSecretText(side.preSharedKey, sealed))
        data.SetText(s + "PreSharedKey", sealed);
    const std::string idType = IdTypeToText(side.idType);
    // Without a valid type the ID is not written either, as it could not be interpreted.
    if (idType.empty()) return;
    data.SetText(s + "IdType_Select", idType);
    if (side.idKnown && SealSecretText(side.id, sealed)) data.SetText(s + "Id", sealed);
}

void StoreIpsecRules(const IpsecRuleSettings& r, const std::string& p, const JsonParserRef& data)
{
    WriteChoiceText(data, p + "IkeVersion_Select", IkeVersionToText(r.ikeVersion));
    // Just the IKE version in force is written. The size tests protect the indexing for a record
    // that was never loaded, and a version of -1 matches neither branch.
    if (r.ikeVersion == 0 && !r.ikeV1.sides.empty()) {
        StoreIkeAuth(r.ikeV1.sides[0], p + ikeV1Side, data);
        StoreAlgorithms(r.ikeV1.algorithms, p + ikeV1Algorithms, "IkeV1", data);
    } else if (r.ikeVersion == 1 && r.ikeV2.sides.size() >= 2) {
        StoreIkeAuth(r.ikeV2.sides[0], p + ikeV2Local, data);
        StoreIkeAuth(r.ikeV2.sides[1], p + ikeV2Remote, data);
        StoreAlgorithms(r.ikeV2.algorithms, p + ikeV2Algorithms, "IkeV2", data);
    }
    WriteChoiceText(data, p + "EncapsulationMode_Select", EncapsulationToText(r.encapsulation));
    // The gateway belongs to tunnel mode; in transport mode the entry in the data stays as it is.
    if (r.encapsulation == 1) data.SetText(p + "RemoteGateway", r.remoteGateway);
    WriteChoiceText(data, p + "SecurityProtocol_Select", SecurityProtocolToText(r.securityProtocol));
    if (r.securityProtocol == 0) StoreAlgorithms(r.esp, p + "AlgorithmEsp/", "Esp", data);
    if (r.securityProtocol == 1) StoreAlgorithms(r.ah, p + "AlgorithmAh/", "Ah", data);
}

void StoreGroupPolicy(const GroupPolicySettings& g, const JsonParserRef& data)
{
    const std::string p = GroupPolicyPath(g.index);
    WriteChoiceText(data, p + "Policy_Select", pagekit::EnableValueToText(g.enabled));
    // For a policy that is off, or whose state is unknown, just the switch itself is handled and
    // its other entries stay unchanged.
    if (g.enabled != 1) return;
    WriteChoiceText(data, p + "AccessControl_Select", AccessControlToText(g.accessControl));
    // The rules matter for access value 2, "IPsec"; permitting or refusing needs none.
    if (g.accessControl == 2) StoreIpsecRules(g.rules, p, data);
    WriteChoiceText(data, p + "LocalAddress_Select", LocalAddressToText(g.localAddress));
    // Puts together what LoadGroupPolicy took apart: a length of 24 appends "/24", and 0 appends
    // nothing.
    data.SetText(p + "RemoteAddress",
                 g.prefixLength > 0 ? g.remoteAddress + "/" + std::to_string(g.prefixLength)
                                    : g.remoteAddress);
    WriteChoiceText(data, p + "MethodOfChoosingPort_Select", PortMethodToText(g.ports.method));
    if (g.ports.method == 0) {
        // A negative number marks a service choice that is not set and is not written; 0 is
        // written.
        if (g.ports.serviceBits >= 0) data.SetText(p + "ServiceName", std::to_string(g.ports.serviceBits));
    } else if (g.ports.method == 1) {
        WriteChoiceText(data, p + "TransportProtocol_Select", TransportToText(g.ports.transport));
        // Port lists go with TCP and UDP. For "Any" and the ICMP transports the port entries are
        // left alone.
        if (g.ports.transport == 1 || g.ports.transport == 2) {
            data.SetText(p + "Local_PortNumber", g.ports.localPorts);
            data.SetText(p + "Remote_PortNumber", g.ports.remotePorts);
        }
    }
}

void StoreIpsecSettings(const IpsecSettings& record, const JsonParserRef& data)
{
    // Nothing is written unless the load found the settings in the data.
    if (!record.found) return;
    WriteChoiceText(data, IpsecKeyPath("Ipsec_Select"), pagekit::EnableValueToText(record.enabled));
    // With IPsec switched off just the switch is stored, so the policies in the data keep their
    // former content.
    if (record.enabled != 1) return;
    const DefaultPolicySettings& d = record.defaultPolicy;
    WriteChoiceText(data, std::string(kDefaultPolicyPath) + "AccessControl_Select",
                    AccessControlToText(d.accessControl));
    if (d.accessControl == 2) StoreIpsecRules(d.rules, kDefaultPolicyPath, data);
    for (const GroupPolicySettings& g : record.groupPolicies) StoreGroupPolicy(g, data);
}

// ---- equality and completeness ----

bool AlgorithmSettings::operator==(const AlgorithmSettings& o) const { return sameAlgorithms(*this, o); }

bool IkeAuthSettings::operator==(const IkeAuthSettings& o) const
{
    // The ID and its type are compared for each method, also where the key is not used.
    if (method != o.method || idType != o.idType || idKnown != o.idKnown || !(id == o.id)) return false;
    // The key and its flag count just for method 0, so two sides using a certificate are equal
    // even if old keys differ.
    return method != 0 || (preSharedKeyKnown == o.preSharedKeyKnown && preSharedKey == o.preSharedKey);
}

bool IkeSettings::operator==(const IkeSettings& o) const
{
    // The kind is not compared; the number of sides is, as part of the vector comparison.
    return sides == o.sides && algorithms == o.algorithms;
}

bool IpsecRuleSettings::operator==(const IpsecRuleSettings& o) const
{
    // The three choices are compared first. From here on both records have the same values, so
    // testing this record's choice is enough to pick the parts that count.
    if (ikeVersion != o.ikeVersion || encapsulation != o.encapsulation ||
        securityProtocol != o.securityProtocol)
        return false;
    if (encapsulation == 1 && remoteGateway != o.remoteGateway) return false;
    // Just the protocol in force is compared: with AH on both sides, a difference in the ESP
    // settings does not make the rules unequal.
    if (!(securityProtocol == 1 ? ah == o.ah : esp == o.esp)) return false;
    return ikeVersion == 1 ? ikeV2 == o.ikeV2 : ikeV1 == o.ikeV1;
}

bool PortChoiceSettings::operator==(const PortChoiceSettings& o) const
{
    if (method != o.method) return false;
    // With ports chosen by service name, transport and port lists have no effect and are skipped.
    if (method == 0) return serviceBits == o.serviceBits;
    if (transport != o.transport) return false;
    // The port lists are compared as text, so "80,443" and "443,80" count as different.
    return (transport != 1 && transport != 2) || (localPorts == o.localPorts && remotePorts == o.remotePorts);
}

bool GroupPolicySettings::operator==(const GroupPolicySettings& o) const
{
    if (enabled != o.enabled) return false;
    // Two policies that are both off are equal whatever else they hold, which matches what
    // StoreGroupPolicy writes. A state of -1 is still compared in full.
    if (enabled == 0) return true;
    if (accessControl != o.accessControl || (accessControl == 2 && !(rules == o.rules))) return false;
    return localAddress == o.localAddress && remoteAddress == o.remoteAddress &&
        prefixLength == o.prefixLength && ports == o.ports;
}

bool IpsecSettings::operator==(const IpsecSettings& o) const
{
    if (enabled != o.enabled) return false;
    // Two records with IPsec off are equal at once; found takes no part in the comparison.
    if (enabled == 0) return true;
    const int access = defaultPolicy.accessControl;
    if (access != o.defaultPolicy.accessControl) return false;
    if (access == 2 && !(defaultPolicy.rules == o.defaultPolicy.rules)) return false;
    // Compares the number of policies and then each pair in order, using the rules for a single
    // policy.
    return groupPolicies == o.groupPolicies;
}

bool IsIkeComplete(const IkeSettings& ike)
{
    // The kind decides how many sides are checked, so callers set it first, as CIPSecDlg does on
    // its copy. A kind other than 1 or 2 is never complete.
    if (ike.kind == 1) return !ike.sides.empty() && sideComplete(ike.sides[0], 1);
    if (ike.kind == 2)
        return ike.sides.size() >= 2 && sideComplete(ike.sides[0], 2) && sideComplete(ike.sides[1], 2);
    return false;
}

bool IsIpsecRuleComplete(const IpsecRuleSettings& r)
{
    // ikeVersion 0 is IKEv1, 1 IKEv2; an IKE version or encapsulation the printer did not report
    // leaves the rule incomplete (the IPsec dialog asks for both), never judged by the other branch.
    if (r.ikeVersion != 0 && r.ikeVersion != 1) return false;
    if (r.encapsulation != 0 && r.encapsulation != 1) return false;
    // Just the IKE settings of the chosen version are judged, so an unfinished other version does
    // not hold the rule back.
    if (!IsIkeComplete(r.ikeVersion == 1 ? r.ikeV2 : r.ikeV1)) return false;
    // Asks just that the gateway text is not empty; the address itself is checked in the dialog by
    // its control.
    return r.encapsulation != 1 || !r.remoteGateway.empty();
}

}   // namespace ipsecpage
