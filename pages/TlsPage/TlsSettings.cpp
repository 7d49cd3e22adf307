/*
 * Turns the printer's JSON texts into the numbers of one settings record and back, and works out
 * from that record what the page shows. Word tables hold the exact texts, and loading and storing
 * look them up through the same two templates, so an unknown value falls out as the empty text,
 * which is not written. The export at the end stands apart from the record: it gathers upload
 * commands in a buffer, step by step, until a caller takes them all at once.
 */
#include "pages/TlsPage/TlsSettings.h"

#include "pagekit/CertSlots.h"
#include "platform/crypto/Crypto.h"

#include <cstring>

namespace tlspage {

using pagekit::JsonParserRef;

namespace {

// Each text and each value stands once in its table, so a lookup in either direction has one
// answer.
struct Word {
    const char* text;
    int value;
};
constexpr Word kServerCert[] = {{"SelfSignedCert", 0}, {"CASignedCert", 1}};
// The value is the bit count itself, not a place in the list: "128bit" is 128, not 2.
constexpr Word kStrength[] = {
    {"80bit", 80}, {"112bit", 112}, {"128bit", 128}, {"192bit", 192}, {"256bit", 256}};
constexpr Word kTlsVersion[] = {{"All", 0}, {"Latest", 1}};

template <std::size_t N> int valueOf(const Word (&words)[N], const std::string& t)
{
    for (const Word& w : words)
        if (t == w.text) return w.value;
    return -1;
}
template <std::size_t N> std::string textOf(const Word (&words)[N], int v)
{
    for (const Word& w : words)
        if (v == w.value) return w.text;
    return {};
}

std::string key(const char* name) { return std::string(kTlsCfgPath) + name; }

bool read(const JsonParserRef& data, const char* name, std::string& out)
{
    return data.GetText(key(name), out) == pagekit::util::Ok;
}
// Reads a choice: its value when the key can be read, else it stays unknown.
void readChoice(const JsonParserRef& data, const char* name, int (*toValue)(const std::string&), int& value)
{
    std::string t;
    if (read(data, name, t)) value = toValue(t);
}
// Writes a known value; an unknown one is left out.
void writeChoice(const JsonParserRef& data, const char* name, const std::string& t)
{
    if (!t.empty()) data.SetText(key(name), t);
}

// The leading decimal number of a text (blanks and one sign first); 0 without digits.
long leadingNumber(const std::string& t)
{
    std::size_t i = t.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    long v = 0;
    // The bound on v ends the loop once it has reached 1000000, so a long number cannot overflow:
    // "12345678" gives 1234567.
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && v < 1000000; ++i) v = v * 10 + (t[i] - '0');
    return negative ? -v : v;
}

std::u16string pageText(const CLangResMgr& texts, int id)
{
    std::u16string out;
    LookupLangText(texts.m_mapStr, id, &out);
    return out;
}

}   // namespace

int ServerCertTextToValue(const std::string& t) { return valueOf(kServerCert, t); }
std::string ServerCertToText(int v) { return textOf(kServerCert, v); }
int StrengthTextToValue(const std::string& t) { return valueOf(kStrength, t); }
std::string StrengthToText(int v) { return textOf(kStrength, v); }
int TlsVersionTextToValue(const std::string& t) { return valueOf(kTlsVersion, t); }
std::string TlsVersionToText(int v) { return textOf(kTlsVersion, v); }

bool LoadTlsSettings(const JsonParserRef& data, TlsSettings& record)
{
    // readChoice leaves its target alone when a key cannot be read, so without this reset a record
    // used before would keep its old values.
    record = TlsSettings{};
    std::string t;
    if (!read(data, "ServerCert", t)) return false;
    // A text outside the table still counts as read: the field is -1 and the load goes on.
    record.serverCert = ServerCertTextToValue(t);
    readChoice(data, "EncryptionStrengthBit_Select", StrengthTextToValue, record.encryptionStrength);
    readChoice(data, "RedirectHTTPS_Select", pagekit::EnableTextToValue, record.redirectHttps);
    if (read(data, "TlsVersion_Select", t)) {
        record.tlsVersion = TlsVersionTextToValue(t);
        read(data, "TlsVersion_Support", record.allVersions);
        read(data, "TlsLatestVersion_Support", record.latestVersions);
    }
    readChoice(data, "TLS10_Select", pagekit::EnableTextToValue, record.tls10);
    readChoice(data, "TLS11_Select", pagekit::EnableTextToValue, record.tls11);
    readChoice(data, "TLS12_Select", pagekit::EnableTextToValue, record.tls12);
    return true;
}

void StoreTlsSettings(const TlsSettings& record, const JsonParserRef& data)
{
    writeChoice(data, "ServerCert", ServerCertToText(record.serverCert));
    writeChoice(data, "EncryptionStrengthBit_Select", StrengthToText(record.encryptionStrength));
    writeChoice(data, "RedirectHTTPS_Select", pagekit::EnableValueToText(record.redirectHttps));
    writeChoice(data, "TlsVersion_Select", TlsVersionToText(record.tlsVersion));
    writeChoice(data, "TLS10_Select", pagekit::EnableValueToText(record.tls10));
    writeChoice(data, "TLS11_Select", pagekit::EnableValueToText(record.tls11));
    writeChoice(data, "TLS12_Select", pagekit::EnableValueToText(record.tls12));
}

TlsLayout LayoutOf(const TlsSettings& r)
{
    // The order decides: a known version choice wins even when the single TLS values are known
    // too. With tls10 1, tls11 0 and tls12 -1 the answer is TwoVersions; with tls11 -1 it is
    // RedirectBox, even if TLS 1.2 is known.
    if (r.tlsVersion != -1) return TlsLayout::VersionChoice;
    if (r.tls10 == -1 || r.tls11 == -1) return TlsLayout::RedirectBox;
    return r.tls12 == -1 ? TlsLayout::TwoVersions : TlsLayout::ThreeVersions;
}

// Not symmetric: with c.tlsVersion -1 and k.tlsVersion 0 the version does not count, while with
// the two swapped the records differ. The arguments must not be exchanged.
bool SameTlsSettings(const TlsSettings& c, const TlsSettings& k)
{
    if (c.serverCert != k.serverCert || c.encryptionStrength != k.encryptionStrength ||
        c.redirectHttps != k.redirectHttps)
        return false;
    if (c.tlsVersion != -1 && c.tlsVersion != k.tlsVersion) return false;
    // TLS 1.0 known without 1.1 counts for nothing, in step with LayoutOf, which gives such a
    // printer no rows for them.
    const bool pair = c.tls10 != -1 && c.tls11 != -1;
    if (pair && (c.tls10 != k.tls10 || c.tls11 != k.tls11)) return false;
    if (pair && c.tls12 != -1 && c.tls12 != k.tls12) return false;
    return true;
}

std::u16string VersionEntryText(std::u16string_view own, std::u16string_view versions)
{
    std::u16string out(own);
    out += u'(';
    out += versions;
    out += u')';
    return out;
}

bool NoteLineHidden(std::u16string_view modelName, const std::string& modelDbValue)
{
    static constexpr std::u16string_view kWithoutService[] = {
        u"QV-F47II", u"QV-F17II", u"QV-C47X-II", u"QV-C47IV-L", u"QV-C53X-II", u"QV-C53IV-L", u"QV-C61IV"};
    for (std::u16string_view m : kWithoutService)
        if (modelName == m) return true;
    // For other models the leading number decides: "1" and " +1x" hide the note; "10", "x1" and
    // the empty text do not.
    return leadingNumber(modelDbValue) == 1;
}

SummaryRows BuildSummaryRows(const CLangResMgr& texts, const SelfSignedSummaryValues& v)
{
    SummaryRows rows;
    // Labels are set apart from the values, so a row without a value still has its label. Row i
    // takes label i, so the order of kSummaryLabelTexts must match the values below.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].first = pageText(texts, kSummaryLabelTexts[i]);
    if (v.keySize >= 0) rows[0].second = texts.GetComboText(kKeyLengthList, v.keySize);
    rows[1].second = pagekit::Utf8ToWide(v.commonName);
    rows[2].second = pagekit::Utf8ToWide(v.organisation);
    rows[3].second = pagekit::Utf8ToWide(v.notBefore);
    if (v.validityYears >= 0)
        rows[4].second =
            pagekit::Utf8ToWide(std::to_string(v.validityYears)) + pageText(texts, kYearsUnitText);
    return rows;
}

CSelfSignedExport::~CSelfSignedExport() { plat::crypto::wipe(m_buffer.data(), m_buffer.size()); }

// m_step is 0 for the certificate, 1 for the key and 2 when done. A second call before
// TakeCommandBytes appends, so commands of 900 and 500 bytes are reported as 1400 and taken
// together.
int CSelfSignedExport::BuildNextCommand(IDeviceInfoManager* manager, DWORD* size)
{
    if (m_step >= 2) return pagekit::certslot::NothingLeft;
    // The step moves on before the read, so after a failed certificate the next call goes to the
    // key; ResetSteps starts over.
    const char* item = m_step++ == 0 ? kSelfSignedCertItem : kSelfSignedKeyItem;
    pagekit::Bytes plain, command;
    int r = pagekit::ReadNetworkBlockData(manager, item, plain);
    if (r == pagekit::util::Ok)
        r = pagekit::BuildCertUploadCommand(manager, plain, std::string(), item, command);
    // Wiped before the result is looked at, so the opened bytes are also overwritten when sealing
    // fails.
    plat::crypto::wipe(plain.data(), plain.size());
    plain.clear();
    if (r != pagekit::util::Ok) return r;
    m_buffer.insert(m_buffer.end(), command.begin(), command.end());
    plat::crypto::wipe(command.data(), command.size());
    if (size) *size = DWORD(m_buffer.size());
    return pagekit::util::Ok;
}

int CSelfSignedExport::TakeCommandBytes(void* buffer, DWORD capacity)
{
    // Tested before the pointer, so an empty export answers NothingLeft even for a null buffer.
    if (m_buffer.empty()) return pagekit::certslot::NothingLeft;
    if (!buffer) return pagekit::util::NoParser;
    if (capacity < m_buffer.size()) return pagekit::util::NeedsSize;
    std::memcpy(buffer, m_buffer.data(), m_buffer.size());
    // Must come before clear(), after which size() is 0 and nothing would be wiped.
    plat::crypto::wipe(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return pagekit::util::Ok;
}

}   // namespace tlspage
