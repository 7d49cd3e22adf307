// The SSL/TLS record against settings data held in a map: what a load reads, what a store writes
// (and leaves out), the three layouts of TLS rows, when records count as changed, the note line,
// the self-signed summary's rows and the page's own export of the self-signed certificate.
#include "pages/TlsPage/TlsSettings.h"

#include "pagekit/CertSlots.h"
#include "pagekit/tests/PageViewFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace tlspage;
using Keys = std::map<std::string, std::string>;

const std::string C = kTlsCfgPath;

struct Loaded {
    bool found;
    TlsSettings record;
};
Loaded load(const Keys& keys)
{
    pvtest::MapParser held;
    held.values = keys;
    Loaded out{};
    out.found = LoadTlsSettings(pagekit::JsonParserRef(&held), out.record);
    return out;
}
Keys store(const TlsSettings& r)
{
    pvtest::MapParser out;
    StoreTlsSettings(r, pagekit::JsonParserRef(&out));
    return out.values;
}

TEST(TlsVocabulary, TextsAndValues)
{
    struct Row {
        int (*toValue)(const std::string&);
        std::string (*toText)(int);
        std::vector<std::pair<std::string, int>> words;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {ServerCertTextToValue,
                 ServerCertToText,
                 {{"SelfSignedCert", 0}, {"CASignedCert", 1}},
                 "ServerCert"},
        /* 1 */
        {StrengthTextToValue,
         StrengthToText,
         {{"80bit", 80}, {"112bit", 112}, {"128bit", 128}, {"192bit", 192}, {"256bit", 256}},
         "EncryptionStrengthBit_Select"},
        /* 2 */ {TlsVersionTextToValue, TlsVersionToText, {{"All", 0}, {"Latest", 1}}, "TlsVersion_Select"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        for (const auto& [text, value] : r.words) {
            EXPECT_EQ(r.toValue(text), value) << "row " << n << ": " << r.source << " " << text;
            EXPECT_EQ(r.toText(value), text) << "row " << n << ": " << r.source;
        }
        for (const char* unknown : {"", "all", "128", "selfsignedcert", "128bit "})
            EXPECT_EQ(r.toValue(unknown), -1) << "row " << n << ": \"" << unknown << "\"";
        EXPECT_EQ(r.toText(-1), "") << "row " << n;
        EXPECT_EQ(r.toText(7), "") << "row " << n;
    }
}

// The three layouts of TLS rows, and what each reads and writes.
TEST(TlsRecord, LayoutsReadAndWrite)
{
    const Keys common = {{C + "ServerCert", "SelfSignedCert"},
                         {C + "EncryptionStrengthBit_Select", "128bit"},
                         {C + "RedirectHTTPS_Select", "Enable"}};
    struct Row {
        Keys extra;
        TlsLayout layout;
        Keys written;   // beside the three common keys
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {
            {{C + "TlsVersion_Select", "Latest"},
             {C + "TlsVersion_Support", "TLS1.0,TLS1.1,TLS1.2"},
             {C + "TlsLatestVersion_Support", "TLS1.2"}},
            TlsLayout::VersionChoice,
            {{C + "TlsVersion_Select", "Latest"}},
            "the version choice with both support texts, no per-version keys: only the choice is written"},
        /* 1 */
        {{{C + "TLS10_Select", "Disable"}, {C + "TLS11_Select", "Enable"}},
         TlsLayout::TwoVersions,
         {{C + "TLS10_Select", "Disable"}, {C + "TLS11_Select", "Enable"}},
         "TLS 1.0 and 1.1 without 1.2: two rows, TLS12_Select never written"},
        /* 2 */
        {{{C + "TLS10_Select", "Disable"}, {C + "TLS11_Select", "Disable"}, {C + "TLS12_Select", "Enable"}},
         TlsLayout::ThreeVersions,
         {{C + "TLS10_Select", "Disable"}, {C + "TLS11_Select", "Disable"}, {C + "TLS12_Select", "Enable"}},
         "all three"},
        /* 3 */
        {{{C + "TLS10_Select", "Enable"}, {C + "TLS12_Select", "Enable"}},
         TlsLayout::RedirectBox,
         {{C + "TLS10_Select", "Enable"}, {C + "TLS12_Select", "Enable"}},
         "TLS 1.1 missing: the redirect box alone; the known keys still go back"},
        /* 4 */ {{}, TlsLayout::RedirectBox, {}, "no version keys"},
        /* 5 */
        {{{C + "TlsVersion_Select", "Newest"},
          {C + "TLS10_Select", "Enable"},
          {C + "TLS11_Select", "Enable"}},
         TlsLayout::TwoVersions,
         {{C + "TLS10_Select", "Enable"}, {C + "TLS11_Select", "Enable"}},
         "a version choice of an unknown text is unknown and not written"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        Keys keys = common;
        keys.insert(r.extra.begin(), r.extra.end());
        const Loaded l = load(keys);
        ASSERT_TRUE(l.found) << "row " << n;
        EXPECT_EQ(l.record.serverCert, 0) << "row " << n;
        EXPECT_EQ(l.record.encryptionStrength, 128) << "row " << n;
        EXPECT_EQ(l.record.redirectHttps, 1) << "row " << n;
        EXPECT_EQ(LayoutOf(l.record), r.layout) << "row " << n << ": " << r.source;
        Keys expected = common;
        expected.insert(r.written.begin(), r.written.end());
        EXPECT_EQ(store(l.record), expected) << "row " << n << ": " << r.source;
    }
    const Loaded choice = load([&] {
        Keys k = common;
        k.insert(rows[0].extra.begin(), rows[0].extra.end());
        return k;
    }());
    EXPECT_EQ(choice.record.allVersions, "TLS1.0,TLS1.1,TLS1.2");
    EXPECT_EQ(choice.record.latestVersions, "TLS1.2");
    const Loaded noChoice = load({{C + "ServerCert", "CASignedCert"}, {C + "TlsVersion_Support", "TLS1.2"}});
    EXPECT_EQ(noChoice.record.allVersions, "") << "the support texts belong to the version choice";
}

// Unknown stays unknown: the printer's unreadable or unknown values are neither guessed nor
// written empty, and a record without "ServerCert" is not the page's data at all.
TEST(TlsRecord, UnknownValuesAreNotWritten)
{
    const Loaded missing = load({{C + "EncryptionStrengthBit_Select", "128bit"}});
    EXPECT_FALSE(missing.found) << "no ServerCert";
    EXPECT_EQ(missing.record.encryptionStrength, -1) << "nothing else is read";

    const Loaded odd = load({{C + "ServerCert", "OtherCert"},
                             {C + "EncryptionStrengthBit_Select", "100bit"},
                             {C + "RedirectHTTPS_Select", "enable"}});
    ASSERT_TRUE(odd.found);
    EXPECT_EQ(odd.record.serverCert, -1);
    EXPECT_EQ(odd.record.encryptionStrength, -1) << "not the first entry";
    EXPECT_EQ(odd.record.redirectHttps, -1);
    EXPECT_EQ(store(odd.record), Keys{}) << "ServerCert, strength and redirect are not written empty";

    TlsSettings picked = odd.record;
    picked.encryptionStrength = 256;
    EXPECT_EQ(store(picked), (Keys{{C + "EncryptionStrengthBit_Select", "256bit"}})) << "written once picked";

    // A load starts afresh: a key that went is unknown again.
    pvtest::MapParser held;
    held.values = {{C + "ServerCert", "SelfSignedCert"}, {C + "TLS10_Select", "Enable"}};
    TlsSettings r;
    ASSERT_TRUE(LoadTlsSettings(pagekit::JsonParserRef(&held), r));
    held.values.erase(C + "TLS10_Select");
    ASSERT_TRUE(LoadTlsSettings(pagekit::JsonParserRef(&held), r));
    EXPECT_EQ(r.tls10, -1);
}

TEST(TlsRecord, ChangesCountByWhatThePrinterHas)
{
    TlsSettings base;
    base.serverCert = 0;
    base.encryptionStrength = 128;
    base.redirectHttps = 0;
    struct Row {
        TlsSettings current, kept;
        bool same;
        const char* source;
    };
    auto with = [](TlsSettings r, auto change) {
        change(r);
        return r;
    };
    const Row rows[] = {
        /* 0 */ {base, base, true, "equal"},
        /* 1 */ {with(base, [](auto& r) { r.serverCert = 1; }), base, false, "server certificate"},
        /* 2 */ {with(base, [](auto& r) { r.encryptionStrength = 256; }), base, false, "strength"},
        /* 3 */ {with(base, [](auto& r) { r.redirectHttps = 1; }), base, false, "redirect"},
        /* 4 */
        {with(base, [](auto& r) { r.tlsVersion = 1; }), with(base, [](auto& r) { r.tlsVersion = 0; }), false,
         "version choice, known"},
        /* 5 */
        {base, with(base, [](auto& r) { r.tlsVersion = 0; }), true, "version choice unknown in current"},
        /* 6 */
        {with(base,
              [](auto& r) {
                  r.tls10 = 1;
                  r.tls11 = 1;
              }),
         with(base,
              [](auto& r) {
                  r.tls10 = 0;
                  r.tls11 = 1;
              }),
         false, "TLS 1.0 with 1.1 known"},
        /* 7 */
        {with(base, [](auto& r) { r.tls10 = 1; }), with(base, [](auto& r) { r.tls10 = 0; }), true,
         "TLS 1.0 alone counts for nothing (1.1 unknown)"},
        /* 8 */
        {with(base,
              [](auto& r) {
                  r.tls10 = r.tls11 = 1;
                  r.tls12 = 1;
              }),
         with(base,
              [](auto& r) {
                  r.tls10 = r.tls11 = 1;
                  r.tls12 = 0;
              }),
         false, "TLS 1.2 with all three known"},
        /* 9 */
        {with(base, [](auto& r) { r.tls12 = 1; }), with(base, [](auto& r) { r.tls12 = 0; }), true,
         "TLS 1.2 without 1.0 and 1.1"},
        /* 10 */
        {with(base, [](auto& r) { r.allVersions = "TLS1.2"; }), base, true,
         "the support texts are not settings"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        EXPECT_EQ(SameTlsSettings(r.current, r.kept), r.same) << "row " << n << ": " << r.source;
    }
}

TEST(TlsRules, NoteLineAndVersionEntries)
{
    struct Row {
        const char16_t* model;
        const char* dbValue;
        bool hidden;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {u"QV-C61IV", "", true, "a model without the device web service"},
        /* 1 */ {u"QV-F47II", "0", true, "listed models whatever the database says"},
        /* 2 */ {u"QV-C53IV-L", "", true, "the last of the list's spellings"},
        /* 3 */ {u"RC-80T", "", false, "other models show it"},
        /* 4 */ {u"RC-80T", "1", true, "the model key's number 1"},
        /* 5 */ {u"RC-80T", " 1 ", true, "a number is read past blanks"},
        /* 6 */ {u"RC-80T", "0", false, "0"},
        /* 7 */ {u"RC-80T", "10", false, "10 is not 1"},
        /* 8 */ {u"qv-c61iv", "", false, "model names are exact"},
    };
    for (const Row& r : rows) {
        const int n = int(&r - rows);
        EXPECT_EQ(NoteLineHidden(r.model, r.dbValue), r.hidden) << "row " << n << ": " << r.source;
    }
    EXPECT_EQ(VersionEntryText(u"All", u"TLS1.0,TLS1.1,TLS1.2"), u"All(TLS1.0,TLS1.1,TLS1.2)");
    EXPECT_EQ(VersionEntryText(u"Latest %s", u"%s%n%d"), u"Latest %s(%s%n%d)") << "texts, never formats";
}

// The summary's texts from the page section: the key length by its item data whatever the
// list's order, and the period with its unit.
TEST(TlsRules, SummaryRows)
{
    CLangResMgr texts;
    ASSERT_EQ(texts.ParseSectionLines(kLangCmb,
                                      {u"CMB_2003=RSA 2048bit - SHA-256||1",
                                       u"CMB_2003=RSA 1024bit - SHA-1 (not recommended)||0",
                                       u"CMB_2003=EC 256bit - SHA-256||3"}),
              0);
    ASSERT_EQ(texts.ParseSectionLines(kLangStr,
                                      {u"STR_3000=Common Name", u"STR_3001=Organization",
                                       u"STR_3002=Validity Not Before", u"STR_3003=Validity Period",
                                       u"STR_3004=Key Length", u"STR_2013= year(s) %d"}),
              0);
    SelfSignedSummaryValues v;
    v.keySize = 3;
    v.commonName = "printer1,10.0.0.5";
    v.organisation = "Shop";
    v.notBefore = "2026-12-19 00:00:00";
    v.validityYears = 3;
    const SummaryRows rows = BuildSummaryRows(texts, v);
    const std::pair<std::u16string, std::u16string> expected[5] = {
        {u"Key Length", u"EC 256bit - SHA-256"},
        {u"Common Name", u"printer1,10.0.0.5"},
        {u"Organization", u"Shop"},
        {u"Validity Not Before", u"2026-12-19 00:00:00"},
        {u"Validity Period", u"3 year(s) %d"},
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[std::size_t(i)], expected[i]) << "row " << i;
    v.keySize = 0;
    EXPECT_EQ(BuildSummaryRows(texts, v)[0].second, u"RSA 1024bit - SHA-1 (not recommended)")
        << "by item data, not by position";
    v.keySize = -1;
    v.validityYears = -1;
    EXPECT_EQ(BuildSummaryRows(texts, v)[0].second, u"") << "an unknown key size";
    EXPECT_EQ(BuildSummaryRows(texts, v)[4].second, u"") << "an unknown period";
    v.keySize = 6;
    EXPECT_EQ(BuildSummaryRows(texts, v)[0].second, u"") << "a size the list lacks";
}

// The printer's block items as the device-information engine keeps them (sealed), and upload
// commands that are the item's name and the sealed bytes.
class BlockItems : public pvtest::KeyMapDeviceInfo {
public:
    BlockItems() : KeyMapDeviceInfo(log) {}
    int GetBlockData(const char* category, const char* item, BYTE* buffer, DWORD size, DWORD* needed,
                     int) override
    {
        reads.push_back(item);
        auto it = sealed.find(item);
        if (std::string(category) != "Network" || it == sealed.end()) return pagekit::certslot::NotFound;
        *needed = DWORD(it->second.size());
        if (size < *needed) return pagekit::util::NeedsSize;
        std::copy(it->second.begin(), it->second.end(), buffer);
        return 1;
    }
    int GetCommand(int id, int, const void* in, DWORD, BYTE* out, DWORD* size) override
    {
        if (id != pagekit::util::kUploadCommandId) return 0;
        const auto* r = static_cast<const pagekit::UploadRequest*>(in);
        std::string command = std::string(r->item) + ":";
        command.append(reinterpret_cast<const char*>(r->data), r->dataLength);
        if (!out || *size < command.size()) {
            *size = DWORD(command.size());
            return pagekit::util::NeedsSize;
        }
        std::copy(command.begin(), command.end(), out);
        *size = DWORD(command.size());
        return 1;
    }
    void keep(const std::string& item, const std::string& plain)
    {
        ASSERT_TRUE(
            pagekit::EncryptWithBuiltInPassPhrase(pagekit::Bytes(plain.begin(), plain.end()), sealed[item]));
    }
    std::vector<std::string> log, reads;
    std::map<std::string, pagekit::Bytes> sealed;
};

std::string taken(CSelfSignedExport& e)
{
    std::string bytes(e.PendingBytes(), '\0');
    EXPECT_EQ(e.TakeCommandBytes(bytes.data(), DWORD(bytes.size())), 1);
    return bytes;
}

TEST(SelfSignedExport, CertificateThenKeyResealed)
{
    BlockItems printer;
    const std::string key = "-----BEGIN PRIVATE KEY-----\nsecret-key-bytes\n-----END PRIVATE KEY-----\n";
    printer.keep(kSelfSignedCertItem, "-----BEGIN CERTIFICATE-----\ncert\n-----END CERTIFICATE-----\n");
    printer.keep(kSelfSignedKeyItem, key);
    CSelfSignedExport e;
    DWORD size = 0;
    ASSERT_EQ(e.BuildNextCommand(&printer, &size), 1);
    EXPECT_EQ(size, e.PendingBytes());
    ASSERT_EQ(e.BuildNextCommand(&printer, &size), 1);
    EXPECT_EQ(e.BuildNextCommand(&printer, &size), pagekit::certslot::NothingLeft);
    EXPECT_EQ(printer.reads, (std::vector<std::string>{kSelfSignedCertItem, kSelfSignedKeyItem}));

    char small[4];
    EXPECT_EQ(e.TakeCommandBytes(small, sizeof small), pagekit::util::NeedsSize);
    EXPECT_EQ(e.TakeCommandBytes(nullptr, 0), pagekit::util::NoParser);
    const std::string bytes = taken(e);
    EXPECT_EQ(e.TakeCommandBytes(small, sizeof small), pagekit::certslot::NothingLeft) << "emptied";
    // Both commands, each under its item, neither holding the key in the clear; the key's opens.
    const std::string keyHead = std::string(kSelfSignedKeyItem) + ":";
    const std::size_t at = bytes.find(keyHead);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(bytes.rfind(std::string(kSelfSignedCertItem) + ":", 0), 0u);
    EXPECT_EQ(bytes.find("secret-key-bytes"), std::string::npos);
    const std::string sealedKey = bytes.substr(at + keyHead.size());
    pagekit::Bytes plain;
    ASSERT_TRUE(
        pagekit::DecryptWithBuiltInPassPhrase(pagekit::Bytes(sealedKey.begin(), sealedKey.end()), plain));
    EXPECT_EQ(std::string(plain.begin(), plain.end()), key);

    e.ResetSteps();
    ASSERT_EQ(e.BuildNextCommand(&printer, &size), 1) << "a new sequence";
}

TEST(SelfSignedExport, AFailedReadEndsWithItsCode)
{
    BlockItems printer;
    printer.keep(kSelfSignedCertItem, "cert");
    CSelfSignedExport e;
    DWORD size = 0;
    EXPECT_EQ(e.BuildNextCommand(&printer, &size), 1);
    EXPECT_EQ(e.BuildNextCommand(&printer, &size), pagekit::certslot::NotFound) << "no key kept";
    EXPECT_EQ(e.BuildNextCommand(nullptr, &size), pagekit::certslot::NothingLeft);
    e.ResetSteps();
    EXPECT_EQ(e.BuildNextCommand(nullptr, &size), pagekit::util::NoParser) << "no manager";
    printer.sealed[kSelfSignedCertItem] = {1, 2, 3};
    e.ResetSteps();
    EXPECT_EQ(e.BuildNextCommand(&printer, &size), pagekit::util::SealFailed) << "an item that does not open";
}

}   // namespace
