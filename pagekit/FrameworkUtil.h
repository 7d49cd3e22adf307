// The framework's free routines for page plug-ins: text conversions, base64, sealing and opening
// with the built-in pass phrase, SHA-256, single settings keys through the device-information
// manager, the certificate status records, and the upload commands of certificate and key files.
// All are synchronous and keep no state. Results of the engine-facing routines are the engine's
// codes (1 success), with -5000 for a missing manager, parser or readable file and -9991 when
// sealing or opening fails. Outputs are emptied first, so a failure leaves nothing stale.
#pragma once

#include "platform/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

class IDeviceInfoManager;
class IDeviceJsonParser;

namespace pagekit {

using Bytes = std::vector<std::uint8_t>;

namespace util {
constexpr int Ok = 1;
constexpr int NoParser = -5000;   // also: a file that cannot be read
constexpr int NeedsSize = -5001;
constexpr int SealFailed = -9991;
constexpr int kUploadCommandId = 51;
constexpr std::size_t kFirstBlockBuffer = 1u << 20;
constexpr std::size_t kMaxUploadFile = 1u << 20;   // the block read's buffer
constexpr std::size_t kPasswordBlock = 32;
}   // namespace util

// Conversions.
std::u16string Utf8ToWide(const std::string& utf8);
inline std::u16string Utf8ToWideCopy(std::string utf8) { return Utf8ToWide(utf8); }
std::string WideToUtf8(const std::u16string& wide);
inline std::string WideToUtf8Copy(std::u16string wide) { return WideToUtf8(wide); }
std::string IntToDecimalText(int value);
void SplitText(const std::string& text, char delimiter, std::vector<std::string>& out);
int EnableTextToValue(const std::string& text);   // "Disable" 0, "Enable" 1, else -1
std::string EnableValueToText(int value);
int CertStatusTextToValue(const std::string& text);   // "No Certificate" 0, "Unused" 1, "Used" 2; else 0
std::string CertStatusValueToText(int value);

// Encodings, digests and the envelope with the built-in pass phrase.
bool Base64Encode(const Bytes& data, std::string& out);
bool Base64Decode(const std::string& text, Bytes& out);
bool Sha256Bytes(const Bytes& data, Bytes& out);
bool EncryptWithBuiltInPassPhrase(const Bytes& data, Bytes& out);
bool DecryptWithBuiltInPassPhrase(const Bytes& data, Bytes& out);
bool DecryptToText(const Bytes& data, std::string& out);

// Single keys of the printer's settings.
int ParserGetText(IDeviceJsonParser* parser, const std::string& key, std::string& out);
int GetDeviceJsonText(IDeviceInfoManager* manager, const std::string& key, std::string& out);
bool HasDeviceJsonValue(IDeviceInfoManager* manager, const std::string& key);
int SetDeviceJsonText(IDeviceInfoManager* manager, int parserKind, const std::string& key,
                      const std::string& value);

// The status of one certificate as the printer reports it.
struct CertStatusInfo {
    int status = 0;   // 0 no certificate, 1 unused, 2 used; the page may change it
    int statusAsRead = 0;
    std::string subject, issuer, version, serialNumber, signatureAlgorithm, notBefore, notAfter,
        subjectPublicKeyInfo, fingerprint, keyUsage, ctrlSpec;
};

struct CertEntry {
    int number = 0;   // 1-based position in the page's list
    int pageValue = 0;
    std::u16string pageText1, pageText2;
    std::string pkcs12Password;
    CertStatusInfo status;
};

namespace certkind {
constexpr int SslTls = 1;
constexpr int Ipsec = 2;
constexpr int Ieee8021x = 3;
}   // namespace certkind
std::string CertStatusPrefix(int kind);
std::string OwnCertName(int kind);

class JsonParserRef {
public:
    explicit JsonParserRef(IDeviceJsonParser* parser) : m_parser(parser) {}
    int GetText(const std::string& key, std::string& out) const;
    void SetText(const std::string& key, const std::string& value) const;
    void ReadCertStatus(const std::string& prefix, CertStatusInfo& record) const;
    void ReadCertStatuses(int kind, std::vector<CertEntry>& entries) const;   // at least three
    void WriteCertStatuses(int kind, const std::vector<CertEntry>& entries) const;

private:
    IDeviceJsonParser* m_parser;
};

// The CA certificate page's numbered list of server certificates.
namespace servercert {
inline constexpr char kCountKey[] = "Setting/CertSts/ServerCertIndex_IntSpec";
inline constexpr char kStatusPrefix[] = "Setting/CertSts/ServerCert_";   // + n + "/"
constexpr int kDefaultCount = 10;
constexpr int kMaxCount = 100;
}   // namespace servercert
// The number of slots "ServerCertIndex_IntSpec" gives: its second decimal number, at most 100;
// servercert::kDefaultCount when the key cannot be read or does not hold two numbers.
int ServerCertCount(const JsonParserRef& data);
// Resizes the list to ServerCertCount.
void ReadServerCertCount(const JsonParserRef& data, std::vector<CertEntry>& entries);
// Entry n-1 from the status keys of "ServerCert_n/", numbered n.
void ReadServerCertList(const JsonParserRef& data, std::vector<CertEntry>& entries);
// Every entry from the unprefixed status keys (a settings file), numbered from 1.
void ReadCertListUnprefixed(const JsonParserRef& data, std::vector<CertEntry>& entries);

// An open file, closed with its holder.
class UtilFile {
public:
    UtilFile() = default;
    explicit UtilFile(int fd) : m_fd(fd) {}
    virtual ~UtilFile();
    UtilFile(const UtilFile&) = delete;
    UtilFile& operator=(const UtilFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Block data and uploads.
std::string NetworkBlockName();
int ReadNetworkBlockData(IDeviceInfoManager* manager, const std::string& item, Bytes& out);
int SealUploadData(const Bytes& data, const std::string& password, Bytes& out);
int ReadAndSealFile(const std::string& path, const std::string& password, Bytes& out);
int MakeUploadCommand(IDeviceInfoManager* manager, const std::string& item, const Bytes& sealed, Bytes& out);
int BuildCertUploadCommand(IDeviceInfoManager* manager, const Bytes& data, const std::string& password,
                           const std::string& item, Bytes& out);
int BuildFileUploadCommand(IDeviceInfoManager* manager, const std::string& path, const std::string& password,
                           const std::string& item, Bytes& out);

// The Wi-Fi page's routines.
bool EncryptTextWithBuiltInPassPhrase(const std::string& text, Bytes& out);
void ParseRangeSpec(const std::string& text, int& first, int& second);
void SplitSpecList(const std::string& text, std::vector<std::string>& out);
// "minimum,maximum[,step]": first and second become 0 first (nothing happens unless both are
// given); a text without "," leaves them 0; third, when given, is set only when a second ","
// follows. Each number reads as a C decimal conversion (no digits: 0).
void ParseRangeText(const std::string& text, int* first, int* second, int* third = nullptr);

// The upload record handed to the engine's command 51: category, item and sealed data, each as
// pointer and length (texts counting their terminator).
struct UploadRequest {
    const char* category;
    DWORD categoryLength;
    const char* item;
    DWORD itemLength;
    const BYTE* data;
    DWORD dataLength;
};

}   // namespace pagekit
