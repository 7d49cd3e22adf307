// The IEEE 802.1X settings record against settings data held in a map: what a load reads (the
// sealed values opened, or unknown when they do not open), what a store writes and leaves out by
// method, wired switch and Wi-Fi type, what counts as a change, and the input check.
#include "pages/Ieee8021xPage/Ieee8021xSettings.h"
#include "pages/Ieee8021xPage/tests/Ieee8021xTestKeys.h"
#include "pagekit/tests/MapParser.h"
#include "pagekit/tests/Vocabulary.h"
#include "utility/include/IEngineManagerFaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using namespace ieee8021xpage;
using namespace ieee8021xtest;
using pvtest::MapParser;

SealedText typed(const std::string& text) { return SealedText{SecretBytes(text), true}; }

// A record as the page holds it after the user chose PEAP-MSCHAPv2 with every field filled.
Ieee8021xSettings filled(int wired, int method)
{
    Ieee8021xSettings r;
    r.wired = wired;
    r.eap.method = method;
    r.eap.userId = typed("till-7");
    r.eap.password = typed("eap-pass-7");
    r.eap.anonymousName = "outer-7";
    r.eap.certificateValidation = 1;
    r.eap.serverId = typed("radius.rc80t.test");
    r.eap.strength = 2;
    return r;
}

TEST(Ieee8021xVocabulary, TextsAndValues)
{
    const pvtest::VocabularyRow rows[] = {
        /* 0 */ {EapMethodTextToValue, EapMethodValueToText, "EAP-TLS", eap::Tls},
        /* 1 */ {EapMethodTextToValue, EapMethodValueToText, "PEAP-TLS", eap::PeapTls},
        /* 2 */ {EapMethodTextToValue, EapMethodValueToText, "PEAP-MSCHAPv2", eap::PeapMschapV2},
        /* 3 */ {EapMethodTextToValue, EapMethodValueToText, "EAP-TTLS", eap::Ttls},
        /* 4 */ {StrengthTextToValue, StrengthValueToText, "Low", 0},
        /* 5 */ {StrengthTextToValue, StrengthValueToText, "High", 2},
    };
    pvtest::expectBothWays(rows);
    // Exact texts only: case, other methods, the empty text; -1 and values past the lists.
    for (const char* t : {"peap-mschapv2", "EAP-FAST", "EAP-MD5", ""})
        EXPECT_EQ(EapMethodTextToValue(t), -1) << t;
    EXPECT_EQ(StrengthTextToValue("medium"), -1);
    EXPECT_EQ(EapMethodValueToText(-1), "");
    EXPECT_EQ(EapMethodValueToText(4), "");
    EXPECT_EQ(StrengthValueToText(3), "");
    EXPECT_TRUE(IsEnterpriseType("WPA2/WPA3-Enterprise"));
    EXPECT_FALSE(IsEnterpriseType("WPA2-enterprise")) << "the substring is case-sensitive";
}

TEST(Ieee8021xLoad, ReadsThePrinterAndOpensTheSealedValues)
{
    MapParser held;
    held.values = {{kWiredKey, "Enable"},
                   {kMethodKey, "PEAP-MSCHAPv2"},
                   {kUserIdKey, sealed("till-7")},
                   {kPasswordKey, sealed("eap-pass-7")},
                   {kAnonymousKey, "outer-7"},
                   {kValidationKey, "Disable"},
                   {kServerIdKey, sealed("radius.rc80t.test")},
                   {kStrengthKey, "Medium"},
                   {kWifiEncryptionKey, "WPA2-Enterprise"}};
    Ieee8021xSettings r;
    ASSERT_TRUE(LoadIeee8021xSettings(pagekit::JsonParserRef(&held), r));
    EXPECT_EQ(r.wired, 1);
    EXPECT_EQ(r.eap.method, eap::PeapMschapV2);
    EXPECT_EQ(r.eap.userId, typed("till-7"));
    EXPECT_EQ(r.eap.password, typed("eap-pass-7"));
    EXPECT_EQ(r.eap.anonymousName, "outer-7");
    EXPECT_EQ(r.eap.certificateValidation, 0);
    EXPECT_EQ(r.eap.serverId, typed("radius.rc80t.test"));
    EXPECT_EQ(r.eap.strength, 1);
    EXPECT_TRUE(r.wifiEnterprise);

    // Texts outside the vocabularies are unknown; a sealed value that does not open is unknown and
    // empty, an empty one is known and empty; without an encryption type the Wi-Fi flag stays.
    held.values = {{kWiredKey, "enable"},          {kMethodKey, "EAP-FAST"}, {kUserIdKey, "not base64!"},
                   {kPasswordKey, "QUJDREVGR0g="}, {kValidationKey, "On"},   {kServerIdKey, ""},
                   {kStrengthKey, "Maximum"}};
    ASSERT_TRUE(LoadIeee8021xSettings(pagekit::JsonParserRef(&held), r));
    EXPECT_EQ(r.wired, -1);
    EXPECT_EQ(r.eap.method, -1);
    EXPECT_FALSE(r.eap.userId.known);
    EXPECT_TRUE(r.eap.userId.text.empty());
    EXPECT_FALSE(r.eap.password.known) << "base64, but not an envelope";
    EXPECT_EQ(r.eap.serverId, typed(""));
    EXPECT_EQ(r.eap.certificateValidation, -1);
    EXPECT_EQ(r.eap.strength, -1);
    EXPECT_TRUE(r.wifiEnterprise);
    held.values[kWifiEncryptionKey] = "WPA2-PSK";
    ASSERT_TRUE(LoadIeee8021xSettings(pagekit::JsonParserRef(&held), r));
    EXPECT_FALSE(r.wifiEnterprise);

    // Without the wired key the page has no data: the record stays as it was.
    held.values.erase(kWiredKey);
    Ieee8021xSettings before = filled(1, eap::Tls);
    r = before;
    EXPECT_FALSE(LoadIeee8021xSettings(pagekit::JsonParserRef(&held), r));
    EXPECT_EQ(r.wired, 1);
    EXPECT_EQ(r.eap.method, eap::Tls);
    EXPECT_EQ(r.eap.userId, typed("till-7"));
}

TEST(Ieee8021xStore, WritesWhatTheMethodSendsAndLeavesTheUnknownOut)
{
    struct Row {
        std::function<void(Ieee8021xSettings&)> change;
        std::optional<std::string> requestType;   // the Wi-Fi type the request already holds
        Keys expected;                            // sealed keys by their opened text
        const char* source;
    };
    const Keys eapAll = {{kWiredKey, "Disable"},
                         {kMethodKey, "PEAP-MSCHAPv2"},
                         {kUserIdKey, "till-7"},
                         {kPasswordKey, "eap-pass-7"},
                         {kAnonymousKey, "outer-7"},
                         {kValidationKey, "Enable"},
                         {kServerIdKey, "radius.rc80t.test"},
                         {kStrengthKey, "High"}};
    const Row rows[] = {
        /* 0 */ {[](Ieee8021xSettings& r) { r.wifiEnterprise = true; }, std::nullopt, eapAll,
                 "\"Disable\" with an Enterprise Wi-Fi type: the EAP part is written"},
        /* 1 */
        {[](Ieee8021xSettings&) {}, std::string("WPA2-Enterprise"),
         with(eapAll, {{kWifiEncryptionKey, "WPA2-Enterprise"}}),
         "the request switches Wi-Fi to an Enterprise type"},
        /* 2 */
        {[](Ieee8021xSettings& r) { r.wifiEnterprise = true; },
         std::string("WPA2-PSK"),
         {{kWiredKey, "Disable"}, {kWifiEncryptionKey, "WPA2-PSK"}},
         "the request switches Wi-Fi away from Enterprise: the type of the request counts"},
        /* 3 */
        {[](Ieee8021xSettings& r) { r.eap.userId = {}; },
         std::nullopt,
         {{kWiredKey, "Disable"}},
         "\"Disable\" without Enterprise: only the wired key"},
        /* 4 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.method = eap::Tls; }, std::nullopt,
         with(eapAll, {{kWiredKey, "Enable"}, {kMethodKey, "EAP-TLS"}}, {kPasswordKey, kAnonymousKey}),
         "EAP-TLS: neither the typed password nor the anonymous name"},
        /* 5 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.method = eap::PeapTls, r.eap.anonymousName.clear(); },
         std::nullopt,
         with(eapAll, {{kWiredKey, "Enable"}, {kMethodKey, "PEAP-TLS"}, {kAnonymousKey, ""}}, {kPasswordKey}),
         "PEAP-TLS with an empty anonymous name: written empty, no password"},
        /* 6 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.method = eap::Ttls; }, std::nullopt,
         with(eapAll, {{kWiredKey, "Enable"}, {kMethodKey, "EAP-TTLS"}}), "EAP-TTLS sends everything"},
        /* 7 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.method = -1; }, std::nullopt,
         with(eapAll, {{kWiredKey, "Enable"}}, {kMethodKey, kPasswordKey, kAnonymousKey}),
         "an unknown method is not written, nor what depends on it"},
        /* 8 */
        {[](Ieee8021xSettings& r) { r.wired = -1, r.wifiEnterprise = true; }, std::nullopt,
         with(eapAll, {}, {kWiredKey}), "an unknown wired value is not written"},
        /* 9 */
        {[](Ieee8021xSettings& r) { r.wired = -1; },
         std::nullopt,
         {},
         "unknown wired, no Enterprise: nothing"},
        /* 10 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.certificateValidation = -1, r.eap.strength = -1; },
         std::nullopt, with(eapAll, {{kWiredKey, "Enable"}}, {kValidationKey, kStrengthKey}),
         "unknown validation and strength are not written"},
        /* 11 */
        {[](Ieee8021xSettings& r) {
             r.wired = 1, r.eap.userId = {}, r.eap.serverId = {}, r.eap.password = {};
         },
         std::nullopt, with(eapAll, {{kWiredKey, "Enable"}}, {kUserIdKey, kServerIdKey, kPasswordKey}),
         "sealed values that did not open are not replaced"},
        /* 12 */
        {[](Ieee8021xSettings& r) { r.wired = 1, r.eap.userId = typed(""); }, std::nullopt,
         with(eapAll, {{kWiredKey, "Enable"}, {kUserIdKey, ""}}), "an emptied user ID is written empty"},
    };
    for (const Row& row : rows) {
        const int n = int(&row - rows);
        Ieee8021xSettings r = filled(0, eap::PeapMschapV2);
        row.change(r);
        MapParser out;
        if (row.requestType) out.values[kWifiEncryptionKey] = *row.requestType;
        StoreIeee8021xSettings(r, pagekit::JsonParserRef(&out));
        Keys got = out.values;
        for (const std::string& key : {kUserIdKey, kPasswordKey, kServerIdKey}) {
            auto it = got.find(key);
            if (it == got.end() || it->second.empty()) continue;
            EXPECT_NE(it->second, row.expected.count(key) ? row.expected.at(key) : "")
                << "row " << n << ": " << key << " sealed";
            it->second = opened(it->second);
        }
        EXPECT_EQ(got, row.expected) << "row " << n << ": " << row.source;
    }
}

TEST(Ieee8021xModified, ComparesTheFieldsInUse)
{
    struct Row {
        int wired;
        bool enterprise;
        int method;
        std::function<void(Ieee8021xSettings&)> change;
        bool modified;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {0, false, eap::Tls, [](Ieee8021xSettings& r) { r.eap.method = eap::Ttls; }, false,
                 "EAP part not in use"},
        /* 1 */
        {0, true, eap::Tls, [](Ieee8021xSettings& r) { r.eap.method = eap::Ttls; }, true,
         "\"Disable\" with Enterprise: compared"},
        /* 2 */
        {1, false, eap::Tls, [](Ieee8021xSettings& r) { r.eap.password = typed("typed"); }, false,
         "EAP-TLS with a typed password: no change"},
        /* 3 */
        {1, false, eap::PeapTls, [](Ieee8021xSettings& r) { r.eap.anonymousName = "x"; }, true,
         "PEAP-TLS compares the anonymous name"},
        /* 4 */
        {1, false, eap::PeapTls, [](Ieee8021xSettings& r) { r.eap.password = typed("x"); }, false,
         "PEAP-TLS sends no password"},
        /* 5 */
        {1, false, eap::PeapMschapV2, [](Ieee8021xSettings& r) { r.eap.password = typed("x"); }, true,
         "PEAP-MSCHAPv2 compares the password"},
        /* 6 */
        {1, false, eap::Tls, [](Ieee8021xSettings& r) { r.eap.userId = typed("other"); }, true,
         "the user ID with every method"},
        /* 7 */ {1, false, eap::Tls, [](Ieee8021xSettings& r) { r.eap.strength = 0; }, true, "strength"},
        /* 8 */ {0, false, eap::Tls, [](Ieee8021xSettings& r) { r.wired = 1; }, true, "the wired value"},
    };
    for (const Row& row : rows) {
        const int n = int(&row - rows);
        Ieee8021xSettings saved = filled(row.wired, row.method);
        saved.wifiEnterprise = row.enterprise;
        Ieee8021xSettings current = saved;
        EXPECT_FALSE(IsIeee8021xModified(current, saved)) << "row " << n;
        row.change(current);
        EXPECT_EQ(IsIeee8021xModified(current, saved), row.modified) << "row " << n << ": " << row.source;
    }
}

TEST(Ieee8021xInput, LengthRulesByMethod)
{
    struct Row {
        EapInput input;
        bool enterprise;
        bool valid;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {{0, eap::PeapMschapV2, 0, 0, 0, false},
                 false,
                 true,
                 "\"Disable\" without Enterprise, empty user ID"},
        /* 1 */
        {{0, eap::Tls, 0, 0, 0, false}, true, false, "\"Disable\" with Enterprise checks the user ID"},
        /* 2 */ {{1, eap::Tls, 5, 0, 0, false}, false, true, "EAP-TLS needs no password"},
        /* 3 */ {{1, eap::PeapTls, 5, 0, 0, false}, false, true, "PEAP-TLS, empty anonymous name"},
        /* 4 */ {{1, eap::PeapMschapV2, 5, 0, 0, false}, false, false, "PEAP-MSCHAPv2, empty password"},
        /* 5 */ {{1, eap::Ttls, 5, 1, 128, false}, false, true, "EAP-TTLS within the limits"},
        /* 6 */ {{1, eap::Ttls, 5, 129, 0, false}, false, false, "password over 128"},
        /* 7 */ {{1, eap::PeapTls, 5, 0, 129, false}, false, false, "anonymous name over 128"},
        /* 8 */ {{1, eap::Tls, 129, 0, 0, false}, false, false, "user ID over 128"},
        /* 9 */ {{1, -1, 5, 0, 0, false}, false, true, "unknown method: the user ID only"},
        /* 10 */ {{1, eap::Tls, 0, 0, 0, true}, false, true, "an unopened user ID left as it is"},
    };
    for (const Row& row : rows) {
        const int n = int(&row - rows);
        EXPECT_EQ(IsEapInputValid(row.input, row.enterprise), row.valid) << "row " << n << ": " << row.source;
    }
}

}   // namespace
