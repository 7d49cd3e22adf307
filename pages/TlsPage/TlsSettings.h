// The printer's SSL/TLS settings as one value record, read from and written into the JSON
// settings under "Setting/SslTlsCfg/", with the rules of the page that do not need its window:
// which layout of TLS rows a printer gets, when two records differ, the note line, the rows of
// the self-signed certificate's summary and the page's own export of that certificate. -1 stands
// for a value the printer did not report (or reported in a text this page does not know); such a
// value shows no choice and is never written, so a request never turns an unknown value into a
// guess.
#pragma once

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangResMgr.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace tlspage {

inline constexpr char kTlsCfgPath[] = "Setting/SslTlsCfg/";

struct TlsSettings {
    int serverCert = -1;           // 0 self-signed, 1 CA-signed
    int encryptionStrength = -1;   // bits: 80, 112, 128, 192, 256
    int redirectHttps = -1;        // 0 Disable, 1 Enable
    int tlsVersion = -1;           // 0 All, 1 Latest
    int tls10 = -1, tls11 = -1, tls12 = -1;
    std::string allVersions;      // "TlsVersion_Support": what "All" stands for
    std::string latestVersions;   // "TlsLatestVersion_Support": what "Latest" stands for
};

// The vocabularies: exact texts; an unknown text reads as -1, and -1 (or any value without a
// text) writes as the empty text.
int ServerCertTextToValue(const std::string& t);
std::string ServerCertToText(int v);
int StrengthTextToValue(const std::string& t);
std::string StrengthToText(int v);
int TlsVersionTextToValue(const std::string& t);
std::string TlsVersionToText(int v);

// Reads the record: every field starts unknown; false (and nothing else read) when "ServerCert"
// cannot be read. The support texts are read only with "TlsVersion_Select".
bool LoadTlsSettings(const pagekit::JsonParserRef& data, TlsSettings& record);
// Writes every known value (the support texts never).
void StoreTlsSettings(const TlsSettings& record, const pagekit::JsonParserRef& data);

// The TLS rows a printer gets: the version choice (with the redirect box), the redirect box
// alone (TLS 1.0 or 1.1 unknown), or TLS 1.0 and 1.1 with the redirect list, with TLS 1.2 too.
enum class TlsLayout { VersionChoice, RedirectBox, TwoVersions, ThreeVersions };
TlsLayout LayoutOf(const TlsSettings& record);

// Equality as the page counts changes, with `current` deciding which optional values count: the
// version choice when it is known, TLS 1.0 and 1.1 when both are, TLS 1.2 when all three are.
bool SameTlsSettings(const TlsSettings& current, const TlsSettings& kept);

// An entry of the version list: its own text followed by the versions it stands for in
// parentheses; both are texts, never a format.
std::u16string VersionEntryText(std::u16string_view own, std::u16string_view versions);

// The note about the device web service: hidden for the models that have no such service, or
// when the model database's value for kNoteHideKey has the number 1.
inline constexpr char kNoteHideKey[] = "QVNetwork/SSL/VexaDeviceMessage/Hide";
bool NoteLineHidden(std::u16string_view modelName, const std::string& modelDbValue);

// The self-signed certificate's summary: five rows of a label (page texts 3004, 3000 to 3003)
// and a value: the key length (the text of the key-length list's entry whose item data is the
// key size), the common names, the organisation, the start of validity and the validity period
// with its unit (page text 2013). An unknown key size or period shows an empty value.
struct SelfSignedSummaryValues {
    int keySize = -1;
    std::string commonName, organisation, notBefore;
    int validityYears = -1;
};
constexpr int kKeyLengthList = 2003;
constexpr int kYearsUnitText = 2013;
inline constexpr int kSummaryLabelTexts[5] = {3004, 3000, 3001, 3002, 3003};
using SummaryRows = std::array<std::pair<std::u16string, std::u16string>, 5>;
SummaryRows BuildSummaryRows(const CLangResMgr& pageTexts, const SelfSignedSummaryValues& values);

// The page's own export: the printer's self-signed certificate and then its key, each read from
// the printer, opened, sealed again into an upload command for a settings file; the opened bytes
// are wiped as soon as they are sealed, and the commands when they are handed out.
inline constexpr char kSelfSignedCertItem[] = "SelfSignedCertPem";
inline constexpr char kSelfSignedKeyItem[] = "SelfSignedCertKeyPem";
class CSelfSignedExport {
public:
    ~CSelfSignedExport();
    void ResetSteps() { m_step = 0; }
    // 1 with the bytes held in *size; a failed read gives its code; -6000 after the key.
    int BuildNextCommand(IDeviceInfoManager* manager, DWORD* size);
    // -6000 empty, -5001 too small (nothing copied, the bytes kept), else 1 and emptied.
    int TakeCommandBytes(void* buffer, DWORD capacity);
    std::size_t PendingBytes() const { return m_buffer.size(); }

private:
    pagekit::Bytes m_buffer;
    int m_step = 0;
};

}   // namespace tlspage
