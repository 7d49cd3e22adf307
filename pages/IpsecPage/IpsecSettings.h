// The printer's IPsec and IP filter settings as one value record, read from and written into the
// JSON settings under "Setting/IpsecCfg/". -1 stands for a value the printer did not report (or
// reported in a text this page does not know); such a value is never written, and neither is
// anything that depends on it, so a request never turns an unknown value into a guess. The
// pre-shared keys and IDs travel sealed; one that did not open stays unknown until it is typed.
#pragma once

#include "pagekit/FrameworkUtil.h"
#include "pagekit/SettingTexts.h"
#include "platform/crypto/Certificate.h"

#include <string>
#include <vector>

namespace ipsecpage {

using plat::crypto::SecretBytes;

constexpr int kMaxGroupPolicies = 100;

struct AlgorithmSettings {
    int encryption = -1, authentication = -1, keyExchange = -1;
    std::vector<int> offeredEncryption, offeredAuthentication, offeredKeyExchange;
    bool operator==(const AlgorithmSettings& o) const;
};

struct IkeAuthSettings {
    int method = -1;   // 0 pre-shared key, 1 certificate
    int idType = -1;
    SecretBytes id;
    bool idKnown = false;   // read and opened, or typed
    SecretBytes preSharedKey;
    bool preSharedKeyKnown = false;
    bool operator==(const IkeAuthSettings& o) const;
};

struct IkeSettings {
    int kind = -1;   // 1 IKEv1 (one side), 2 IKEv2 (local and remote side)
    std::vector<IkeAuthSettings> sides;
    AlgorithmSettings algorithms;
    bool operator==(const IkeSettings& o) const;
};

struct IpsecRuleSettings {
    int ikeVersion = -1;   // 0 IKEv1, 1 IKEv2
    IkeSettings ikeV1, ikeV2;
    int encapsulation = -1;   // 0 transport, 1 tunnel
    std::string remoteGateway;
    int securityProtocol = -1;   // 0 ESP, 1 AH
    AlgorithmSettings esp, ah;
    bool operator==(const IpsecRuleSettings& o) const;
};

struct PortChoiceSettings {
    int method = -1;   // 0 service name, 1 port number
    int serviceBits = -1;
    int transport = -1;
    std::string localPorts, remotePorts;
    int offeredServices = -1;
    bool operator==(const PortChoiceSettings& o) const;
};

struct DefaultPolicySettings {
    int accessControl = -1;   // 0 permit, 1 refuse, 2 IPsec
    IpsecRuleSettings rules;
};

struct GroupPolicySettings {
    int index = 0;
    int enabled = -1;
    int accessControl = -1;
    IpsecRuleSettings rules;
    int localAddress = -1;
    std::string remoteAddress;
    int prefixLength = -1;
    PortChoiceSettings ports;
    bool operator==(const GroupPolicySettings& o) const;
};

struct IpsecSettings {
    int found = 0;
    int enabled = -1;
    DefaultPolicySettings defaultPolicy;
    std::vector<GroupPolicySettings> groupPolicies;
    bool operator==(const IpsecSettings& o) const;
};

// The vocabularies (enable: pagekit's EnableTextToValue): exact texts; an unknown text reads as -1, -1 or an unknown value writes as
// the empty text (and the stores below then leave the key out).
int AccessControlTextToValue(const std::string& t);
std::string AccessControlToText(int v);
int LocalAddressTextToValue(const std::string& t);
std::string LocalAddressToText(int v);
int PortMethodTextToValue(const std::string& t);
std::string PortMethodToText(int v);
int TransportTextToValue(const std::string& t);
std::string TransportToText(int v);
int IkeVersionTextToValue(const std::string& t);
std::string IkeVersionToText(int v);
int EncapsulationTextToValue(const std::string& t);
std::string EncapsulationToText(int v);
int SecurityProtocolTextToValue(const std::string& t);
std::string SecurityProtocolToText(int v);
int AuthMethodTextToValue(const std::string& t);
std::string AuthMethodToText(int v);
int IdTypeTextToValue(const std::string& t);
std::string IdTypeToText(int v);
int EncryptionTextToValue(const std::string& t);
std::string EncryptionToText(int v);
int HashTextToValue(const std::string& t);
std::string HashToText(int v);
int KeyExchangeTextToValue(const std::string& t);   // "DH Group<n>", n 1, 2, 5, 14 to 30
std::string KeyExchangeToText(int v);

std::string IpsecKeyPath(const std::string& name);   // "Setting/IpsecCfg/" + name
std::string GroupPolicyPath(int index);              // "Setting/IpsecCfg/Policy_<n>/"
extern const char* const kDefaultPolicyPath;

// Reading: a record keeps its list sizes, IKE sides and offered lists across loads.
void LoadIpsecSettings(const pagekit::JsonParserRef& data, IpsecSettings& record);
void LoadGroupPolicy(const pagekit::JsonParserRef& data, GroupPolicySettings& policy);
void LoadIpsecRules(const pagekit::JsonParserRef& data, const std::string& policyPath,
                    IpsecRuleSettings& rules);
void LoadIkeAuth(const pagekit::JsonParserRef& data, const std::string& sidePath, IkeAuthSettings& side);
void LoadAlgorithms(const pagekit::JsonParserRef& data, const std::string& path, const std::string& kind,
                    AlgorithmSettings& algorithms);

// Writing: nothing when the record was not found; with IPsec not enabled only "Ipsec_Select".
void StoreIpsecSettings(const IpsecSettings& record, const pagekit::JsonParserRef& data);
void StoreGroupPolicy(const GroupPolicySettings& policy, const pagekit::JsonParserRef& data);
void StoreIpsecRules(const IpsecRuleSettings& rules, const std::string& policyPath,
                     const pagekit::JsonParserRef& data);
void StoreIkeAuth(const IkeAuthSettings& side, const std::string& sidePath,
                  const pagekit::JsonParserRef& data);
void StoreAlgorithms(const AlgorithmSettings& algorithms, const std::string& path, const std::string& kind,
                     const pagekit::JsonParserRef& data);

// Completeness: the dialogs' OK rules and the page's red marks.
bool IsIkeComplete(const IkeSettings& ike);
bool IsIpsecRuleComplete(const IpsecRuleSettings& rules);

// The sealed form of a pre-shared key or ID (base64 of the envelope) and back.
using pagekit::OpenSecretText;
using pagekit::SealSecretText;

}   // namespace ipsecpage
