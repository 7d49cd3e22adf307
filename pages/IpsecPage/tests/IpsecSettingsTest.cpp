// The IPsec settings record against settings data held in a map: what a load reads, what a store
// writes (and leaves out), equality and completeness.
#include "outside/devsim/Printer.h"
#include "pagekit/tests/MapParser.h"
#include "pagekit/tests/Vocabulary.h"
#include "pages/IpsecPage/IpsecSettings.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using namespace ipsecpage;
using pvtest::MapParser;

// Keys of the default policy, the specs and the main switch share this prefix, so a key in a test
// reads as it stands in the printer's settings.
const std::string P = "Setting/IpsecCfg/";
// Policy numbers in keys start at 1 while the vector starts at 0: these keys belong to
// groupPolicies[0], and Policy_10 belongs to groupPolicies[9].
const std::string P1 = P + "Policy_1/";

// Makes the stored form of a secret for the map. A failed EXPECT reports the failure but does not
// end the test, so the caller still gets whatever the call left in out.
std::string sealed(const std::string& text)
{
    std::string out;
    EXPECT_TRUE(SealSecretText(SecretBytes(text), out));
    return out;
}
// Gives the plain text behind a stored secret, so that tests can compare contents instead of
// sealed texts. A failed open returns a marker and not "", which keeps it apart from a secret that
// is really empty.
std::string opened(const std::string& stored)
{
    SecretBytes s;
    return OpenSecretText(stored, s) ? std::string(s.view()) : "<unopened>";
}

// Holds one input map and one record per test; googletest builds a new fixture for each TEST_F,
// but rows looped over inside a test share both members and have to reset them.
class Ipsec : public ::testing::Test {
protected:
    // Loads into the record as it stands and does not clear it first. PolicyCountFromTheSpecOnce
    // depends on this to load twice into the same record; a test that wants a fresh read assigns
    // record = {} beforehand.
    void load() { LoadIpsecSettings(pagekit::JsonParserRef(&held), record); }
    // Stores into a new, empty parser, so the returned map holds just the keys this one store
    // wrote. Keys in held cannot show up in it and hide an omission.
    std::map<std::string, std::string> store(const IpsecSettings& r)
    {
        MapParser out;
        StoreIpsecSettings(r, pagekit::JsonParserRef(&out));
        return out.values;
    }
    MapParser held;
    IpsecSettings record;
};

// Pairs one text with one number per row. Key exchange groups keep their own number, "DH Group14"
// being 14, and "Any" takes 0, which leaves -1 free to mean an unknown text.
TEST(IpsecVocabulary, TextsAndValues)
{
    const pvtest::VocabularyRow rows[] = {
        /* 0 */ {AccessControlTextToValue, AccessControlToText, "Refuse Access", 1},
        /* 1 */ {LocalAddressTextToValue, LocalAddressToText, "IPv6 Stateless Address 3", 8},
        /* 2 */ {TransportTextToValue, TransportToText, "ICMPv6", 4},
        /* 3 */ {IdTypeTextToValue, IdTypeToText, "FQDN", 3},
        /* 4 */ {EncryptionTextToValue, EncryptionToText, "3DES", 7},
        /* 5 */ {HashTextToValue, HashToText, "MD5", 5},
        /* 6 */ {KeyExchangeTextToValue, KeyExchangeToText, "DH Group1", 1},
        /* 7 */ {KeyExchangeTextToValue, KeyExchangeToText, "DH Group14", 14},
        /* 8 */ {KeyExchangeTextToValue, KeyExchangeToText, "DH Group30", 30},
        /* 9 */ {KeyExchangeTextToValue, KeyExchangeToText, "Any", 0},
    };
    pvtest::expectBothWays(rows);
    // Unknown texts and values: case, groups that do not exist, leading zeros, the empty text.
    for (const char* t : {"DH Group3", "DH Group31", "DH Group014", "DH Group", "dh group1", ""})
        EXPECT_EQ(KeyExchangeTextToValue(t), -1) << t;
    // The text stored for this choice is "IPsec", so the lower-case form must fail: matching is by
    // exact case here too.
    EXPECT_EQ(AccessControlTextToValue("ipsec"), -1);
    EXPECT_EQ(EncryptionToText(-1), "");
    // 3 lies between the valid groups 1 and 14 and still has no text, so a check on the range
    // alone would not do for these values.
    EXPECT_EQ(KeyExchangeToText(3), "");
}

// The number of policies comes from the second field of "first,last" and is capped at 100. The
// second half loads twice into one record to show that the count from the first load stays.
TEST_F(Ipsec, PolicyCountFromTheSpecOnce)
{
    struct Row {
        const char* spec;
        std::size_t count;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {"1,10", 10, "second number"},
        /* 1 */ {"1,500", 100, "at most 100"},
        /* 2 */ {"10", 0, "one number: no policies"},
        /* 3 */ {"", 0, "empty"},
        /* 4 */ {"1,x", 0, "no number"},
        /* 5 */ {"1,", 0, "empty second field"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Replaces the whole map, so no key of the row before is left.
        held.values = {{P + "Ipsec_Select", "Enable"}, {P + "PolicyIndex_IntSpec", rows[i].spec}};
        // Without this reset the list sized by the row before would stay: row 1 would still find
        // the 10 policies of row 0 instead of 100.
        record = {};
        load();
        EXPECT_EQ(record.groupPolicies.size(), rows[i].count) << "row " << i << " " << rows[i].why;
    }
    held.values = {{P + "Ipsec_Select", "Enable"},
                   {P + "PolicyIndex_IntSpec", "1,10"},
                   {P + "Policy_10/Policy_Select", "Enable"}};
    record = {};
    load();
    // On a fresh record "1,5" would give five policies. Here the list already has ten, and the
    // second load fills those without resizing.
    held.values[P + "PolicyIndex_IntSpec"] = "1,5";
    load();
    // ASSERT and not EXPECT, because the next lines index element 9 and must not run on a shorter
    // list.
    ASSERT_EQ(record.groupPolicies.size(), 10u);
    // The index field carries the number used in the key, which is one more than the position in
    // the vector.
    EXPECT_EQ(record.groupPolicies[9].index, 10);
    EXPECT_EQ(record.groupPolicies[9].enabled, 1);
    // Policy 1 has no switch key in the map, so it reads as -1, unknown, which differs from 0,
    // "Disable".
    EXPECT_EQ(record.groupPolicies[0].enabled, -1);
}

// The map lacks Ipsec_Select, and that alone makes the record count as not found. The load then
// reads no further: the default policy's access control stays -1 although its key is there. A
// store of such a record writes nothing, not even the main switch.
TEST_F(Ipsec, NotFoundStopsAndWritesNothing)
{
    record.enabled = 1;
    held.values = {{P + "DefaultPolicy/AccessControl_Select", "IPsec"}};
    load();
    EXPECT_EQ(record.found, 0);
    EXPECT_EQ(record.defaultPolicy.accessControl, -1);
    EXPECT_TRUE(store(record).empty());
}

// Sends each row through a load and a store and compares the complete result, so a key too many
// fails just as a missing one does. The end of the test then switches off first the policy and
// then IPsec itself on the record of the last row.
TEST_F(Ipsec, GroupPolicyReadAndWrittenBack)
{
    struct Row {
        std::map<std::string, std::string> keys;      // of policy 1, besides "Policy_Select" "Enable"
        std::map<std::string, std::string> written;   // of policy 1
        const char* why;
    };
    // An unknown choice and an empty text are treated differently. In row 1 the local address key
    // is missing, so its value is unknown and is not written, while the empty Remote_PortNumber is
    // written as "". In row 2 "Unknown" and "?" match no text: both selections are left out, and
    // ServiceName goes with the port method it depends on, but the empty address is still written.
    const Row rows[] = {
        /* 0 */ {{{"AccessControl_Select", "Permit Access"},
                  {"RemoteAddress", "192.168.0.0/24"},
                  {"LocalAddress_Select", "Any addresses"},
                  {"MethodOfChoosingPort_Select", "Service Name"},
                  {"ServiceName", "6"}},
                 {{"AccessControl_Select", "Permit Access"},
                  {"RemoteAddress", "192.168.0.0/24"},
                  {"LocalAddress_Select", "Any addresses"},
                  {"MethodOfChoosingPort_Select", "Service Name"},
                  {"ServiceName", "6"}},
                 "address with prefix, services"},
        /* 1 */
        {{{"AccessControl_Select", "Refuse Access"},
          {"RemoteAddress", "10.0.0.1"},
          {"MethodOfChoosingPort_Select", "Port Number"},
          {"TransportProtocol_Select", "UDP"},
          {"Local_PortNumber", "80,443"},
          {"Remote_PortNumber", ""},
          {"IkeVersion_Select", "IKEv2"}},
         {{"AccessControl_Select", "Refuse Access"},
          {"RemoteAddress", "10.0.0.1"},
          {"MethodOfChoosingPort_Select", "Port Number"},
          {"TransportProtocol_Select", "UDP"},
          {"Local_PortNumber", "80,443"},
          {"Remote_PortNumber", ""}},
         "no prefix; refuse writes no IKE key; unknown local address left out"},
        /* 2 */
        {{{"AccessControl_Select", "Unknown"},
          {"RemoteAddress", ""},
          {"MethodOfChoosingPort_Select", "?"},
          {"ServiceName", "3"}},
         {{"RemoteAddress", ""}},
         "unknown access control and port method: no branch"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        held.values = {{P + "Ipsec_Select", "Enable"},
                       {P + "PolicyIndex_IntSpec", "1,1"},
                       {P + "DefaultPolicy/AccessControl_Select", "Permit Access"},
                       {P1 + "Policy_Select", "Enable"}};
        for (const auto& [k, v] : rows[i].keys) held.values[P1 + k] = v;
        record = {};
        load();
        // These three keys are expected for every row. PolicyIndex_IntSpec is not among them: it
        // is read to size the list and is not written back.
        std::map<std::string, std::string> expected{
            {P + "Ipsec_Select", "Enable"},
            {P + "DefaultPolicy/AccessControl_Select", "Permit Access"},
            {P1 + "Policy_Select", "Enable"}};
        for (const auto& [k, v] : rows[i].written) expected[P1 + k] = v;
        EXPECT_EQ(store(record), expected) << "row " << i << " " << rows[i].why;
    }
    // The record still holds row 2 here, whose address was empty. Its prefix length of 0 means no
    // prefix, which is why that row expects "" and not "/0" to be written.
    EXPECT_EQ(record.groupPolicies[0].remoteAddress, "");
    EXPECT_EQ(record.groupPolicies[0].prefixLength, 0);

    // A disabled policy writes its switch alone.
    record.groupPolicies[0].enabled = 0;
    // The record keeps the address; it is the store that leaves it out while the policy is
    // disabled.
    EXPECT_EQ(store(record).count(P1 + "RemoteAddress"), 0u);
    EXPECT_EQ(store(record).at(P1 + "Policy_Select"), "Disable");
    // IPsec off: the switch alone.
    record.enabled = 0;
    // Comparing the whole map shows that the default policy is dropped as well, not just the group
    // policies.
    EXPECT_EQ(store(record), (std::map<std::string, std::string>{{P + "Ipsec_Select", "Disable"}}));
}

// Loads an IKEv2 rule in which a single value is bad, the remote pre-shared key, and follows that
// one fault through the record, the completeness check and the store. At the end the key is
// supplied on a copy, and the same rule becomes complete and is written in full.
TEST_F(Ipsec, IkeV2PreSharedKeyRulesRoundTrip)
{
    const std::string D = P + "DefaultPolicy/";
    held.values = {{P + "Ipsec_Select", "Enable"},
                   {D + "AccessControl_Select", "IPsec"},
                   {D + "IkeVersion_Select", "IKEv2"},
                   {D + "Ikev2/Local/AuthenticationMethod_Select", "Pre-Shared Key"},
                   {D + "Ikev2/Local/PreSharedKey", sealed("psk-local")},
                   {D + "Ikev2/Local/IdType_Select", "FQDN"},
                   {D + "Ikev2/Local/Id", sealed("printer.test")},
                   {D + "Ikev2/Remote/AuthenticationMethod_Select", "Pre-Shared Key"},
                   {D + "Ikev2/Remote/PreSharedKey", "not base64!"},
                   {D + "Ikev2/Remote/IdType_Select", "FQDN"},
                   {D + "Ikev2/Remote/Id", sealed("host.test")},
                   {D + "Ikev2/AlgorithmIke/IkeV2Encryption_Select", "AES-CBC-128"},
                   {D + "Ikev2/AlgorithmIke/IkeV2KeyExchange_Select", "DH Group14"},
                   {P + "IkeV2Encryption_SelectSpec", "Any,AES-CBC-128,Camellia"},
                   {D + "EncapsulationMode_Select", "Tunnel Mode"},
                   {D + "RemoteGateway", "10.0.0.9"},
                   {D + "SecurityProtocol_Select", "ESP"},
                   {D + "AlgorithmEsp/EspEncryption_Select", "AES-GCM-256"}};
    load();
    const IpsecRuleSettings& r = record.defaultPolicy.rules;
    // The offered list keeps the order of the spec and gives an unknown text its own place:
    // "Any,AES-CBC-128,Camellia" becomes 0, 1, -1. Positions in the list therefore still match
    // positions in the spec.
    EXPECT_EQ(r.ikeV2.algorithms.offeredEncryption, (std::vector<int>{0, 1, -1}));
    // The map has no IkeV2Authentication_Select, so the value is -1, and the store further down
    // leaves the key out.
    EXPECT_EQ(r.ikeV2.algorithms.authentication, -1);
    // sides[0] is filled from the Local keys and sides[1] from the Remote keys.
    EXPECT_EQ(r.ikeV2.sides[0].preSharedKey.view(), "psk-local");
    EXPECT_EQ(r.ikeV2.sides[1].preSharedKey.view(), "");
    // The view is empty after a failed open, which by itself does not say why. The flag records
    // that the key is not known, and the store below leaves the key out instead of sending an
    // empty one.
    EXPECT_FALSE(r.ikeV2.sides[1].preSharedKeyKnown);
    EXPECT_TRUE(IsIpsecRuleComplete(r) == false);   // the remote key did not open

    auto written = store(record);
    EXPECT_EQ(opened(written.at(D + "Ikev2/Local/PreSharedKey")), "psk-local");
    EXPECT_EQ(opened(written.at(D + "Ikev2/Local/Id")), "printer.test");
    EXPECT_EQ(opened(written.at(D + "Ikev2/Remote/Id")), "host.test");
    EXPECT_EQ(written.count(D + "Ikev2/Remote/PreSharedKey"), 0u) << "a key that did not open is not written";
    EXPECT_EQ(written.count(D + "Ikev2/AlgorithmIke/IkeV2Authentication_Select"), 0u) << "unknown stays out";
    EXPECT_EQ(written.at(D + "Ikev2/AlgorithmIke/IkeV2KeyExchange_Select"), "DH Group14");
    // The gateway is written because the mode is "Tunnel Mode".
    EXPECT_EQ(written.at(D + "RemoteGateway"), "10.0.0.9");
    EXPECT_EQ(written.at(D + "AlgorithmEsp/EspEncryption_Select"), "AES-GCM-256");
    // Just the side of the chosen IKE version is written; IKEv2 is selected, so no Ikev1 key may
    // appear.
    EXPECT_EQ(written.count(D + "Ikev1/AuthenticationMethod_Select"), 0u);
    // A sealed value is random text and may hold any three letters; the key itself never.
    for (const auto& [k, v] : written) EXPECT_EQ(v.find("psk-local"), std::string::npos) << k << ": sent sealed";

    // Typed, the key is known and written; the rule is complete.
    IpsecSettings typed = record;
    // typed is a copy, so the loaded record that r refers to keeps its unknown key and the two can
    // be compared. Key and flag are set together, as for a key that is known.
    typed.defaultPolicy.rules.ikeV2.sides[1].preSharedKey = SecretBytes(std::string_view("psk-remote"));
    typed.defaultPolicy.rules.ikeV2.sides[1].preSharedKeyKnown = true;
    // One changed key on one side is enough to make the whole records differ, because that side
    // uses a pre-shared key.
    EXPECT_FALSE(typed == record);
    // Nothing but the remote key changed, so its absence was the one reason for the incomplete
    // rule above. IDs, the local key and the tunnel gateway were already in place.
    EXPECT_TRUE(IsIpsecRuleComplete(typed.defaultPolicy.rules));
    EXPECT_EQ(opened(store(typed).at(D + "Ikev2/Remote/PreSharedKey")), "psk-remote");
}

// Builds the records by hand, without a load, and sets one of three choices to -1 per row. The
// fields below that choice are filled in all the same, so a key that stays out does so because of
// the unknown choice and not for want of a value.
TEST_F(Ipsec, UnknownBranchesAreNotWritten)
{
    struct Row {
        // For ikeVersion 0 is IKEv1 and 1 IKEv2, for encapsulation 0 is transport and 1 tunnel,
        // and for securityProtocol 0 is ESP. In each field -1 is unknown.
        int ikeVersion, encapsulation, securityProtocol;
        std::vector<std::string> present, absent;   // below the default policy
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {-1,
                 0,
                 0,
                 {"EncapsulationMode_Select", "AlgorithmEsp/EspEncryption_Select"},
                 {"IkeVersion_Select", "Ikev2/Local/AuthenticationMethod_Select",
                  "Ikev1/AuthenticationMethod_Select"},
                 "IKE version unknown: no IKE side"},
        /* 1 */
        {0,
         -1,
         0,
         {"Ikev1/AuthenticationMethod_Select"},
         {"EncapsulationMode_Select", "RemoteGateway"},
         "encapsulation unknown: no gateway"},
        /* 2 */
        {1,
         0,
         -1,
         {"Ikev2/Remote/AuthenticationMethod_Select"},
         {"SecurityProtocol_Select", "AlgorithmAh/AhEncryption_Select", "AlgorithmEsp/EspEncryption_Select"},
         "protocol unknown: no algorithms"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        IpsecSettings r;
        // Both must be 1 to reach the rules: a record not found stores nothing, and a disabled one
        // stores its switch alone.
        r.found = 1;
        r.enabled = 1;
        // 2 is the access control under which the rules are written; refusing and permitting write
        // no IKE keys.
        r.defaultPolicy.accessControl = 2;
        IpsecRuleSettings& rules = r.defaultPolicy.rules;
        rules.ikeVersion = rows[i].ikeVersion;
        rules.encapsulation = rows[i].encapsulation;
        rules.securityProtocol = rows[i].securityProtocol;
        // Set for all rows, so in row 1 RemoteGateway is missing because the mode is unknown and
        // not because the address is empty.
        rules.remoteGateway = "10.0.0.9";
        // The first member is the kind, 1 for IKEv1 and 2 for IKEv2. IKEv1 has one side, IKEv2 a
        // local and a remote one.
        rules.ikeV1 = {1, {IkeAuthSettings{}}, {}};
        rules.ikeV1.sides[0].method = 1;
        rules.ikeV2 = {2, {IkeAuthSettings{}, IkeAuthSettings{}}, {}};
        rules.ikeV2.sides[0].method = rules.ikeV2.sides[1].method = 1;
        // Both protocols get a known encryption, so the algorithm keys missing in row 2 can be put
        // down to the unknown protocol.
        rules.esp.encryption = rules.ah.encryption = 1;
        const auto written = store(r);
        for (const auto& k : rows[i].present)
            EXPECT_EQ(written.count(P + "DefaultPolicy/" + k), 1u) << "row " << i << " " << k;
        for (const auto& k : rows[i].absent)
            EXPECT_EQ(written.count(P + "DefaultPolicy/" + k), 0u)
                << "row " << i << " " << rows[i].why << ": " << k;
    }
}

// Equality looks at the values that have an effect under the current choices. The test changes one
// field at a time and then changes the choice that makes the same field count or not.
TEST(IpsecEquality, WhatCounts)
{
    IkeAuthSettings cert;
    cert.method = 1;
    IkeAuthSettings other = cert;
    other.preSharedKey = SecretBytes(std::string_view("x"));
    other.preSharedKeyKnown = true;
    EXPECT_TRUE(cert == other) << "a certificate side's key takes no part";
    // The two keys still differ as before. With method 0, pre-shared key, that difference now
    // counts.
    cert.method = other.method = 0;
    EXPECT_FALSE(cert == other);

    GroupPolicySettings a, b;
    a.enabled = b.enabled = 0;
    a.remoteAddress = "10.0.0.1";
    EXPECT_TRUE(a == b) << "disabled policies are equal";
    // The addresses have differed since before the first comparison; enabling both policies is
    // what makes them matter.
    a.enabled = b.enabled = 1;
    EXPECT_FALSE(a == b);
    b.remoteAddress = a.remoteAddress;
    a.index = 3;
    a.ports.offeredServices = 7;
    EXPECT_TRUE(a == b) << "index and offered services take no part";
    // Method 1 selects by port number. With transport 0 the local ports "80" and "" compare equal,
    // while with transport 1 below the same two texts make the policies differ.
    a.ports.method = b.ports.method = 1;
    a.ports.transport = b.ports.transport = 0;
    a.ports.localPorts = "80";
    EXPECT_TRUE(a == b) << "ports count only for TCP and UDP";
    a.ports.transport = b.ports.transport = 1;
    EXPECT_FALSE(a == b);

    IpsecSettings x, y;
    x.enabled = y.enabled = 1;
    // One policy against none: lists of different length make the records unequal.
    x.groupPolicies.resize(1);
    EXPECT_FALSE(x == y);
    x.found = 1;
    y.groupPolicies.resize(1);
    EXPECT_TRUE(x == y) << "the found flag takes no part";
}

// Starts from an empty IKE side and adds one value at a time, so each change from false to true
// shows which value was needed. The last part puts the finished IKEv2 settings into a rule.
TEST(IpsecCompleteness, IkeSides)
{
    IkeSettings v1{1, {IkeAuthSettings{}}, {}};
    v1.sides[0].method = 0;
    EXPECT_FALSE(IsIkeComplete(v1));
    // The key alone is set, not preSharedKeyKnown, so completeness goes by the key's content.
    v1.sides[0].preSharedKey = SecretBytes(std::string_view("k"));
    EXPECT_TRUE(IsIkeComplete(v1)) << "IKEv1 needs no ID";
    // Both sides are copies of the finished IKEv1 side, with method 0 and a key but no ID. What is
    // enough for IKEv1 is not enough here.
    IkeSettings v2{2, {v1.sides[0], v1.sides[0]}, {}};
    EXPECT_FALSE(IsIkeComplete(v2)) << "IKEv2 needs the IDs";
    v2.sides[0].id = v2.sides[1].id = SecretBytes(std::string_view("id"));
    EXPECT_TRUE(IsIkeComplete(v2));
    EXPECT_FALSE(IsIkeComplete(IkeSettings{})) << "no kind";

    IpsecRuleSettings r;
    // Version 1 selects ikeV2. ikeV1 stays at its defaults, which do not stop the rule from being
    // complete at the end.
    r.ikeVersion = 1;
    r.ikeV2 = v2;
    r.encapsulation = 1;
    EXPECT_FALSE(IsIpsecRuleComplete(r)) << "tunnel without gateway";
    r.remoteGateway = "10.0.0.9";
    EXPECT_TRUE(IsIpsecRuleComplete(r));
}

// Values the printer did not report (-1) never make a rule complete, and each IKE version is
// judged by its own settings (ikeVersion 0 IKEv1, 1 IKEv2).
TEST(IpsecCompleteness, UnknownValuesAndTheChosenVersion)
{
    struct Row {
        int ikeVersion, encapsulation;
        const char* gateway;
        bool v1Complete, v2Complete;
        int v1Method, v2RemoteMethod;   // 0 pre-shared key, 1 certificate, -1 unknown
        bool complete;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {-1, 0, "", true, true, 0, 0, false, "IKE version unknown"},
        /* 1 */ {-1, 0, "", true, false, 0, 0, false, "IKE version unknown, only IKEv1 complete"},
        /* 2 */ {0, 0, "", true, false, 0, 0, true, "IKEv1 judged by its own settings"},
        /* 3 */ {0, 0, "", false, true, 0, 0, false, "IKEv1 incomplete, IKEv2 complete"},
        /* 4 */ {1, 0, "", false, true, 0, 0, true, "IKEv2 judged by its own settings"},
        /* 5 */ {1, 0, "", true, false, 0, 0, false, "IKEv2 incomplete, IKEv1 complete"},
        /* 6 */ {0, -1, "", true, true, 0, 0, false, "encapsulation unknown"},
        /* 7 */ {0, -1, "10.0.0.9", true, true, 0, 0, false, "encapsulation unknown, with a gateway"},
        /* 8 */ {0, 0, "", true, true, 0, 0, true, "transport needs no gateway"},
        /* 9 */ {0, 0, "", false, true, -1, 0, false, "IKEv1 method unknown"},
        /* 10 */ {1, 0, "", true, true, 0, -1, false, "IKEv2 remote method unknown"},
        /* 11 */ {0, 0, "", false, true, 1, 0, true, "a certificate side needs no key"},
        /* 12 */ {1, 0, "", true, false, 0, 1, true, "a certificate remote side needs no key or ID"},
    };
    const SecretBytes key(std::string_view("k")), id(std::string_view("id"));
    for (const Row& r : rows) {
        // The row number comes from the element's address, which works because r is a reference
        // into rows; with a copy the subtraction would have no meaning.
        const int n = int(&r - rows);
        IpsecRuleSettings rule;
        rule.ikeVersion = r.ikeVersion;
        rule.encapsulation = r.encapsulation;
        rule.remoteGateway = r.gateway;
        rule.ikeV1 = {1, {IkeAuthSettings{}}, {}};
        rule.ikeV1.sides[0].method = r.v1Method;
        // Leaving out the key is how IKEv1 is made incomplete. In row 11 the key is also left out,
        // but method 1, certificate, makes the side complete without it.
        if (r.v1Complete) rule.ikeV1.sides[0].preSharedKey = key;
        rule.ikeV2 = {2, {IkeAuthSettings{}, IkeAuthSettings{}}, {}};
        rule.ikeV2.sides[0].method = 0;
        rule.ikeV2.sides[1].method = r.v2RemoteMethod;
        for (IkeAuthSettings& side : rule.ikeV2.sides) {
            side.preSharedKey = key;
            side.id = id;
        }
        // IKEv2 is made incomplete through the remote ID alone; both keys and the local ID stay.
        // That fails row 5 with method 0 but not row 12, where the remote side uses a certificate.
        if (!r.v2Complete) rule.ikeV2.sides[1].id = SecretBytes();
        EXPECT_EQ(IsIpsecRuleComplete(rule), r.complete) << "row " << n << ": " << r.why;
    }
}

}   // namespace

namespace {

// The simulated printer's own settings, read key by key.
class PrinterParser : public MapParser {
public:
    explicit PrinterParser(const devsim::Printer& printer) : m_printer(printer) {}
    // Answers from the simulated printer and not from the map. It returns 1 on success, -5003 for
    // a key the printer does not have, and -5001 when there is no buffer or it is too small.
    // needed counts the closing zero, so "Enable" needs 7, and it is set before the size check so
    // that a caller can ask for the size first. For an unknown key it is left as it was.
    int ReadKey(const char* key, DWORD n, char* buffer, DWORD size, DWORD* needed) override
    {
        // The key is taken with its length n, so it need not end in a zero.
        auto value = m_printer.setting(std::string(key, n));
        if (!value) return -5003;
        *needed = DWORD(value->size() + 1);
        if (!buffer || size < *needed) return -5001;
        std::memcpy(buffer, value->c_str(), *needed);
        return 1;
    }

private:
    // A reference and not a copy: the printer must outlive the parser, and settings changed later
    // are seen by the next read.
    const devsim::Printer& m_printer;
};

// Runs the same load against a complete model and not a hand-made map, which checks that the texts
// the model offers are ones the vocabularies know.
TEST(IpsecOnDevsim, TheModelsSettingsRead)
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    auto printer = devsim::Printer::create("RC80T", o);
    ASSERT_TRUE(printer);
    // Sealed with the firmware pass phrase, as a printer keeps them.
    const std::string D = P + "DefaultPolicy/Ikev2/";
    // The secrets have to be set before the load, which reads each value from the printer at that
    // moment.
    printer->setSetting(D + "Local/PreSharedKey", "U2FsdGVkX18BAgMEBQYHCBxkVyuY3KPFXgpnYgxOxno=");
    printer->setSetting(D + "Local/Id", "U2FsdGVkX18BAgMEBQYHCFPcvI2RAAV+CHP3//HhYxHn6b0Rkp6mmG1HYTy7rmdT");
    printer->setSetting(D + "Remote/PreSharedKey", "U2FsdGVkX18BAgMEBQYHCBxkVyuY3KPFXgpnYgxOxno=");
    printer->setSetting(D + "Remote/Id", "U2FsdGVkX18BAgMEBQYHCB47aKioFrxE8gUQ2RZdU0c=");
    PrinterParser parser(*printer);
    IpsecSettings record;
    LoadIpsecSettings(pagekit::JsonParserRef(&parser), record);
    EXPECT_EQ(record.found, 1);
    // IPsec is off on this model, and yet the policies and the default rules below are filled in.
    // The switch limits what a store writes, not what a load reads.
    EXPECT_EQ(record.enabled, 0);
    ASSERT_EQ(record.groupPolicies.size(), 10u);
    EXPECT_EQ(record.groupPolicies[9].enabled, 0);
    EXPECT_EQ(record.groupPolicies[9].accessControl, 0);
    const IpsecRuleSettings& r = record.defaultPolicy.rules;
    EXPECT_EQ(r.ikeVersion, 1);
    // Stops the test before sides[0] and sides[1] are used on a shorter list.
    ASSERT_EQ(r.ikeV2.sides.size(), 2u);
    EXPECT_EQ(r.ikeV2.sides[0].preSharedKey.view(), "rc80t-ipsec-key");
    EXPECT_EQ(r.ikeV2.sides[0].id.view(), "printer.rc80t.test");
    EXPECT_EQ(r.ikeV2.sides[1].id.view(), "host.rc80t.test");
    EXPECT_TRUE(IsIpsecRuleComplete(r));
    EXPECT_EQ(r.ikeV2.algorithms.offeredEncryption, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(r.ikeV2.algorithms.offeredKeyExchange.size(), 10u);
    // No -1 in the list means that each of the ten key exchange texts the model offers was
    // recognised.
    EXPECT_EQ(std::count(r.ikeV2.algorithms.offeredKeyExchange.begin(),
                         r.ikeV2.algorithms.offeredKeyExchange.end(), -1),
              0);
}

}   // namespace
