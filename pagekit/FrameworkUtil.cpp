#include "pagekit/FrameworkUtil.h"

#include "pagekit/Aes256.h"
#include "platform/base/Strings.h"
#include "platform/crypto/Crypto.h"
#include "utility/include/IEngineManagerFaces.h"

#include <array>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pagekit {

namespace {

constexpr char kNetworkBlock[] = "Network";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Empties a buffer that may have held plain bytes, wiping all the room it holds (earlier contents
// may sit beyond its size after a clear or a shrink).
void WipeAndClear(Bytes& b)
{
    b.resize(b.capacity());
    plat::crypto::wipe(b.data(), b.size());
    b.clear();
}

// The two calls of the envelope: a size query, then the work into a buffer of that size.
bool RunEnvelope(bool seal, const Bytes& in, Bytes& out)
{
    CAes256 aes;
    if (aes.LoadCng() != aes256::Done) return false;
    const char* pass = BuiltInPassPhrase().c_str();
    auto call = [&](BYTE* o, DWORD* size) {
        return seal ? aes.Encrypt(pass, in.data(), DWORD(in.size()), o, size)
                    : aes.Decrypt(pass, in.data(), DWORD(in.size()), o, size);
    };
    DWORD size = 0;
    if (call(nullptr, &size) != aes256::BufferTooSmall) return false;
    Bytes result(size + (seal ? 0 : 1));
    size = DWORD(result.size());
    if (call(result.data(), &size) != aes256::Done) {
        plat::crypto::wipe(result.data(), result.size());
        return false;
    }
    result.resize(size);
    out.swap(result);
    WipeAndClear(result);
    return true;
}

const char* const kCertFieldNames[12] = {"Status",      "Subject",      "Issuer",
                                         "Version",     "SerialNumber", "SignatureAlgorithm",
                                         "NotBefore",   "NotAfter",     "SubjectPublicKeyInfo",
                                         "Fingerprint", "KeyUsage",     "CtrlSpec"};

std::string* CertTextField(CertStatusInfo& r, int i)
{
    std::string* fields[11] = {&r.subject,
                               &r.issuer,
                               &r.version,
                               &r.serialNumber,
                               &r.signatureAlgorithm,
                               &r.notBefore,
                               &r.notAfter,
                               &r.subjectPublicKeyInfo,
                               &r.fingerprint,
                               &r.keyUsage,
                               &r.ctrlSpec};
    return fields[i];
}

// Leading blanks, a sign and digits, as the C library reads a number; 0 without digits, and the
// int's bounds for numbers beyond them.
int ReadDecimal(const std::string& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int ParserSetText(IDeviceJsonParser* parser, const std::string& key, const std::string& value)
{
    if (!parser) return util::NoParser;
    if (parser->WriteKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size())) == util::Ok)
        return util::Ok;
    return parser->AddKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size()));
}

}   // namespace

std::u16string Utf8ToWide(const std::string& utf8)
{
    std::u16string w = plat::toUtf16(utf8);
    return w.substr(0, w.find(u'\0'));
}

std::string WideToUtf8(const std::u16string& wide) { return plat::toUtf8(wide.substr(0, wide.find(u'\0'))); }

std::string IntToDecimalText(int value) { return std::to_string(value); }

void SplitText(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    out.clear();
    if (text.empty()) return;
    std::size_t start = 0;
    for (std::size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    out.push_back(text.substr(start));
}

int EnableTextToValue(const std::string& text)
{
    if (text == "Disable") return 0;
    if (text == "Enable") return 1;
    return -1;
}

std::string EnableValueToText(int value) { return value == 0 ? "Disable" : value == 1 ? "Enable" : ""; }

int CertStatusTextToValue(const std::string& text)
{
    if (text == "Unused") return 1;
    if (text == "Used") return 2;
    return 0;
}

std::string CertStatusValueToText(int value)
{
    switch (value) {
    case 0: return "No Certificate";
    case 1: return "Unused";
    case 2: return "Used";
    default: return "";
    }
}

bool Base64Encode(const Bytes& data, std::string& out)
{
    out.clear();
    if (data.empty()) return false;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(data[i]) << 16) |
            (i + 1 < data.size() ? data[i + 1] << 8 : 0) | (i + 2 < data.size() ? data[i + 2] : 0);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < data.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < data.size() ? kBase64[n & 63] : '=';
    }
    return true;
}

bool Base64Decode(const std::string& text, Bytes& out)
{
    out.clear();
    if (text.empty() || text.size() % 4) return false;
    // The value of each alphabet character, -1 for every other byte.
    static const auto values = [] {
        std::array<signed char, 256> v{};
        v.fill(-1);
        for (int i = 0; kBase64[i]; ++i)
            v[static_cast<unsigned char>(kBase64[i])] = static_cast<signed char>(i);
        return v;
    }();
    Bytes result(text.size() / 4 * 3);
    std::size_t at = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int pads = 0;
        for (int j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int v = 0;
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++pads;
            } else {
                v = values[static_cast<unsigned char>(c)];
                if (v < 0 || pads) return false;
            }
            n = (n << 6) | std::uint32_t(v);
        }
        result[at++] = std::uint8_t(n >> 16);
        if (pads < 2) result[at++] = std::uint8_t(n >> 8);
        if (pads < 1) result[at++] = std::uint8_t(n);
    }
    result.resize(at);
    out.swap(result);
    return true;
}

bool Sha256Bytes(const Bytes& data, Bytes& out)
{
    if (data.empty()) return false;
    CAes256 aes;
    if (aes.LoadCng() != aes256::Done) return false;
    DWORD size = 0;
    if (aes.HashData(data.data(), DWORD(data.size()), aes256::kHashSha256, nullptr, &size) !=
        aes256::BufferTooSmall)
        return false;
    out.assign(size, 0);
    return aes.HashData(data.data(), DWORD(data.size()), aes256::kHashSha256, out.data(), &size) ==
        aes256::Done;
}

bool EncryptWithBuiltInPassPhrase(const Bytes& data, Bytes& out) { return RunEnvelope(true, data, out); }

bool DecryptWithBuiltInPassPhrase(const Bytes& data, Bytes& out)
{
    if (data.empty()) return false;
    return RunEnvelope(false, data, out);
}

bool DecryptToText(const Bytes& data, std::string& out)
{
    Bytes plain;
    if (!DecryptWithBuiltInPassPhrase(data, plain)) return false;
    out.assign(plain.begin(), plain.end());
    plat::crypto::wipe(plain.data(), plain.size());
    return true;
}

int ParserGetText(IDeviceJsonParser* parser, const std::string& key, std::string& out)
{
    out.clear();
    if (!parser) return util::NoParser;
    DWORD needed = 0;
    int r = parser->ReadKey(key.data(), DWORD(key.size()), nullptr, 0, &needed);
    if (r != util::NeedsSize) return r;
    std::string buffer(needed, '\0');
    r = parser->ReadKey(key.data(), DWORD(key.size()), buffer.data(), needed, &needed);
    if (r == util::Ok) out = buffer.substr(0, buffer.find('\0'));
    return r;
}

int GetDeviceJsonText(IDeviceInfoManager* manager, const std::string& key, std::string& out)
{
    out.clear();
    if (!manager) return util::NoParser;
    IDeviceJsonParser* parser = nullptr;
    if (manager->GetJOSNParser(0, &parser) != util::Ok || !parser) return util::NoParser;
    return ParserGetText(parser, key, out);
}

bool HasDeviceJsonValue(IDeviceInfoManager* manager, const std::string& key)
{
    std::string text;
    return GetDeviceJsonText(manager, key, text) == util::Ok;
}

int SetDeviceJsonText(IDeviceInfoManager* manager, int parserKind, const std::string& key,
                      const std::string& value)
{
    if (!manager) return util::NoParser;
    IDeviceJsonParser* parser = nullptr;
    if (manager->GetJOSNParser(parserKind, &parser) != util::Ok || !parser) return util::NoParser;
    return ParserSetText(parser, key, value);
}

std::string CertStatusPrefix(int kind)
{
    switch (kind) {
    case certkind::SslTls: return "Setting/CertSts/OwnCert/SslTls/";
    case certkind::Ipsec: return "Setting/CertSts/OwnCert/Ipsec/";
    case certkind::Ieee8021x: return "Setting/CertSts/OwnCert/IEEE802dot1X/";
    default: return "";
    }
}

std::string OwnCertName(int kind) { return kind == certkind::SslTls ? "ServerCert/" : "ClientCert/"; }

int JsonParserRef::GetText(const std::string& key, std::string& out) const
{
    return ParserGetText(m_parser, key, out);
}

void JsonParserRef::SetText(const std::string& key, const std::string& value) const
{
    ParserSetText(m_parser, key, value);
}

void JsonParserRef::ReadCertStatus(const std::string& prefix, CertStatusInfo& record) const
{
    std::string text;
    GetText(prefix + kCertFieldNames[0], text);
    record.status = record.statusAsRead = CertStatusTextToValue(text);
    for (int i = 0; i < 11; ++i) GetText(prefix + kCertFieldNames[i + 1], *CertTextField(record, i));
}

void JsonParserRef::ReadCertStatuses(int kind, std::vector<CertEntry>& entries) const
{
    if (entries.size() < 3) entries.resize(3);
    const std::string prefix = CertStatusPrefix(kind);
    ReadCertStatus(prefix + OwnCertName(kind), entries[0].status);
    ReadCertStatus(prefix + "CACert1/", entries[1].status);
    ReadCertStatus(prefix + "CACert2/", entries[2].status);
}

void JsonParserRef::WriteCertStatuses(int kind, const std::vector<CertEntry>& entries) const
{
    if (entries.size() < 3) return;
    const std::string prefix = CertStatusPrefix(kind);
    const std::string names[3] = {OwnCertName(kind), "CACert1/", "CACert2/"};
    for (int i = 0; i < 3; ++i)
        SetText(prefix + names[i] + kCertFieldNames[0], CertStatusValueToText(entries[i].status.status));
}

namespace {

// A decimal number with nothing around it but spaces.
bool ReadWholeNumber(const std::string& text, int& value)
{
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    long long n = 0;
    for (std::size_t i = first; i <= last; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        if (n < 1000000) n = n * 10 + (text[i] - '0');
    }
    value = int(n);
    return true;
}

}   // namespace

int ServerCertCount(const JsonParserRef& data)
{
    std::string text;
    if (data.GetText(servercert::kCountKey, text) != util::Ok) return servercert::kDefaultCount;
    std::vector<std::string> parts;
    SplitText(text, ',', parts);
    int first = 0, second = 0;
    if (parts.size() < 2 || !ReadWholeNumber(parts[0], first) || !ReadWholeNumber(parts[1], second))
        return servercert::kDefaultCount;
    return std::min(second, servercert::kMaxCount);
}

void ReadServerCertCount(const JsonParserRef& data, std::vector<CertEntry>& entries)
{
    entries.resize(std::size_t(ServerCertCount(data)));
}

void ReadServerCertList(const JsonParserRef& data, std::vector<CertEntry>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int n = int(i) + 1;
        data.ReadCertStatus(servercert::kStatusPrefix + std::to_string(n) + "/", entries[i].status);
        entries[i].number = n;
    }
}

void ReadCertListUnprefixed(const JsonParserRef& data, std::vector<CertEntry>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        data.ReadCertStatus("", entries[i].status);
        entries[i].number = int(i) + 1;
    }
}

UtilFile::~UtilFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

std::string NetworkBlockName() { return kNetworkBlock; }

int ReadNetworkBlockData(IDeviceInfoManager* manager, const std::string& item, Bytes& out)
{
    // Whatever the buffer held (an earlier read's plain bytes) goes, whether this read succeeds or not.
    WipeAndClear(out);
    if (!manager) return util::NoParser;
    Bytes buffer(util::kFirstBlockBuffer, 0);
    DWORD needed = 0;
    int r =
        manager->GetBlockData(kNetworkBlock, item.c_str(), buffer.data(), DWORD(buffer.size()), &needed, 0);
    if (r == util::NeedsSize) {
        buffer.assign(needed, 0);
        r = manager->GetBlockData(kNetworkBlock, item.c_str(), buffer.data(), DWORD(buffer.size()), &needed,
                                  0);
    }
    if (r != util::Ok) return r;
    buffer.resize(std::min<std::size_t>(needed, buffer.size()));
    Bytes plain;
    if (!DecryptWithBuiltInPassPhrase(buffer, plain)) return util::SealFailed;
    out.swap(plain);
    return util::Ok;
}

int SealUploadData(const Bytes& data, const std::string& password, Bytes& out)
{
    out.clear();
    Bytes plain;
    if (!password.empty()) {
        // The printer finds its data after a 32-byte password block; a longer password would
        // move it.
        if (password.size() > util::kPasswordBlock) return util::NoParser;
        // Room for the whole text at once: a buffer that grows would let go of one holding the
        // password unwiped.
        plain.reserve(util::kPasswordBlock + data.size());
        plain.assign(password.begin(), password.end());
        plain.resize(util::kPasswordBlock, 0);
    }
    plain.insert(plain.end(), data.begin(), data.end());
    const bool sealed = EncryptWithBuiltInPassPhrase(plain, out);
    plat::crypto::wipe(plain.data(), plain.size());
    return sealed ? util::Ok : util::SealFailed;
}

int ReadAndSealFile(const std::string& path, const std::string& password, Bytes& out)
{
    out.clear();
    UtilFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode)) return util::NoParser;
    if (st.st_size <= 0 || std::size_t(st.st_size) > util::kMaxUploadFile) return util::NoParser;
    Bytes data(std::size_t(st.st_size), 0);
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(file.fd(), data.data() + got, data.size() - got);
        if (n <= 0) return util::NoParser;
        got += std::size_t(n);
    }
    const int r = SealUploadData(data, password, out);
    plat::crypto::wipe(data.data(), data.size());
    return r;
}

int MakeUploadCommand(IDeviceInfoManager* manager, const std::string& item, const Bytes& sealed, Bytes& out)
{
    out.clear();
    if (!manager) return util::NoParser;
    const UploadRequest record{kNetworkBlock, DWORD(sizeof kNetworkBlock),
                               item.c_str(),  DWORD(item.size() + 1),
                               sealed.data(), DWORD(sealed.size())};
    DWORD size = 0;
    int r = manager->GetCommand(util::kUploadCommandId, 0, &record, sizeof record, nullptr, &size);
    if (r == util::NeedsSize) {
        out.assign(size, 0);
        r = manager->GetCommand(util::kUploadCommandId, 0, &record, sizeof record, out.data(), &size);
        out.resize(r == util::Ok ? std::min<std::size_t>(size, out.size()) : 0);
    }
    return r;
}

int BuildCertUploadCommand(IDeviceInfoManager* manager, const Bytes& data, const std::string& password,
                           const std::string& item, Bytes& out)
{
    out.clear();
    Bytes sealed;
    const bool pkcs12 = item.find("CertPkcs12") != std::string::npos;
    const int r = SealUploadData(data, pkcs12 ? password : std::string(), sealed);
    if (r != util::Ok) return r;
    return MakeUploadCommand(manager, item, sealed, out);
}

int BuildFileUploadCommand(IDeviceInfoManager* manager, const std::string& path, const std::string& password,
                           const std::string& item, Bytes& out)
{
    out.clear();
    Bytes sealed;
    const int r = ReadAndSealFile(path, password, sealed);
    if (r != util::Ok) return r;
    return MakeUploadCommand(manager, item, sealed, out);
}

bool EncryptTextWithBuiltInPassPhrase(const std::string& text, Bytes& out)
{
    Bytes plain(text.begin(), text.end());
    const bool sealed = EncryptWithBuiltInPassPhrase(plain, out);
    plat::crypto::wipe(plain.data(), plain.size());
    return sealed;
}

void ParseRangeSpec(const std::string& text, int& first, int& second)
{
    first = second = 0;
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) return;
    first = ReadDecimal(text.substr(0, comma));
    const std::size_t next = text.find(',', comma + 1);
    second =
        ReadDecimal(text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
}

void SplitSpecList(const std::string& text, std::vector<std::string>& out) { SplitText(text, ',', out); }

void ParseRangeText(const std::string& text, int* first, int* second, int* third)
{
    if (!first || !second) return;
    ParseRangeSpec(text, *first, *second);
    if (!third) return;
    const std::size_t comma = text.find(',');
    const std::size_t next = comma == std::string::npos ? comma : text.find(',', comma + 1);
    if (next != std::string::npos) *third = ReadDecimal(text.substr(next + 1));
}

}   // namespace pagekit
