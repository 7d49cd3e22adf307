// The printer side of the settings exchange. The printer keeps its exchange state in hidden keys of
// its settings tree ("~..."), which the tree it sends never shows.
#include "outside/devsim/SettingsExchange.h"
#include "outside/devsim/CertItems.h"
#include "outside/devsim/EngineDevices.h"
#include "outside/devsim/InterfaceValues.h"
#include "outside/devsim/PrinterImpl.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <picojson.h>

#include <memory>
#include <stdexcept>

#include <cstdio>

namespace devsim {

namespace {

using Impl = Printer::Impl;

constexpr std::uint8_t kReplyHead = 0x37, kReplyKind = 'y';
const char* const kBusyKey = "~exchange/busy";
const char* const kFormattingKey = "~exchange/formatting";
const char* const kStagedKey = "~exchange/staged";
const char* const kBlockPrefix = "~block/";
const char* const kNetworkCategory = "Network";
const char* const kPasswordAuthKey = "Setting/NwDevInfo/PasswordAuth";
const char* const kAdminIdKey = "Setting/NwDevInfo/AdminId";
const char* const kRequestPasswordKey = "Setting/NwCSAuth/Password";
const char* const kFirmwarePassPhrase = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";

enum Fn : std::uint8_t {
    State = 0x01,
    ReadTree = 0x02,
    Stage = 0x10,
    Apply = 0x11,
    Restart = 0x12,
    ApplyQuietly = 0x13,
    SetBlock = 0x20,
    GetBlock = 0x21,
    DeleteBlock = 0x22,
    BlockInfo = 0x23,
    ReadGraphic = 0x30,
};

bool isHidden(const std::string& path) { return !path.empty() && path[0] == '~'; }

bool safeName(const std::string& n)
{
    if (n.empty() || n.size() > 64 || n == "." || n == "..") return false;
    for (char c : n) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string hidden(const Impl& s, const std::string& key)
{
    auto it = s.settings.find(key);
    return it == s.settings.end() ? std::string() : it->second.value;
}

long hiddenNumber(const Impl& s, const std::string& key)
{
    std::string v = hidden(s, key);
    return v.empty() ? 0 : std::strtol(v.c_str(), nullptr, 10);
}

void reply(Impl& s, char status, const std::string& json = "{}")
{
    std::vector<std::uint8_t> b{kReplyHead, kReplyKind, static_cast<std::uint8_t>(status)};
    b.insert(b.end(), json.begin(), json.end());
    b.push_back(0);
    s.send(b.data(), b.size());
}

// Busy answers are counted down one per request that meets them.
bool busy(Impl& s)
{
    long n = hiddenNumber(s, kBusyKey);
    if (n <= 0) return false;
    s.settings[kBusyKey].value = std::to_string(n - 1);
    return true;
}

bool formatting(const Impl& s) { return hidden(s, kFormattingKey) == "1"; }

void insertPath(picojson::object& root, const std::string& path, const std::string& value)
{
    picojson::object* node = &root;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos) {
            (*node)[part] = picojson::value(value);
            return;
        }
        picojson::value& child = (*node)[part];
        // A leaf that also has children keeps the children.
        if (!child.is<picojson::object>()) child = picojson::value(picojson::object());
        node = &child.get<picojson::object>();
        start = slash + 1;
    }
}

void flattenInto(const picojson::value& v, const std::string& prefix, std::map<std::string, std::string>& out)
{
    if (v.is<picojson::object>()) {
        for (const auto& [k, child] : v.get<picojson::object>())
            flattenInto(child, prefix.empty() ? k : prefix + "/" + k, out);
    } else if (v.is<picojson::array>()) {
        const auto& a = v.get<picojson::array>();
        for (size_t i = 0; i < a.size(); ++i) flattenInto(a[i], prefix + "/" + std::to_string(i), out);
    } else if (!prefix.empty()) {
        out[prefix] = v.is<std::string>() ? v.get<std::string>() : v.serialize();
    }
}

bool parseObject(const std::string& text, picojson::object& out)
{
    picojson::value v;
    std::string err;
    std::string::const_iterator end;
    try {
        end = picojson::parse(v, text.begin(), text.end(), &err);
    } catch (const std::exception&) {
        // A number beyond the range of a double.
        return false;
    }
    // Nothing but spaces may follow the object.
    while (end != text.end() && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) ++end;
    if (!err.empty() || end != text.end() || !v.is<picojson::object>()) return false;
    out = v.get<picojson::object>();
    return true;
}

std::string field(const picojson::object& o, const char* name)
{
    auto it = o.find(name);
    return it != o.end() && it->second.is<std::string>() ? it->second.get<std::string>() : std::string();
}

// The block request in the command's own data: {"category": c, "item": i}; empty key when unsafe.
std::string blockKey(const std::uint8_t* d, size_t n)
{
    picojson::object o;
    if (!parseObject(std::string(reinterpret_cast<const char*>(d), n), o)) return {};
    std::string c = field(o, "category"), i = field(o, "item");
    if (!safeName(c) || !safeName(i)) return {};
    return kBlockPrefix + c + "/" + i;
}

void stage(Impl& s, const std::uint8_t* d, size_t n)
{
    if (n < 4) return;
    std::uint32_t offset = d[0] | (d[1] << 8) | (d[2] << 16) | (std::uint32_t(d[3]) << 24);
    std::string& staged = s.settings[kStagedKey].value;
    if (offset == 0) staged.clear();
    // A piece out of order spoils the whole staged text; the next commit then fails.
    if (offset != staged.size()) {
        staged = "\x01";
        return;
    }
    if (staged.size() + (n - 4) > (size_t{4} << 20)) {
        staged = "\x01";
        return;
    }
    staged.append(reinterpret_cast<const char*>(d + 4), n - 4);
}

std::string takeStaged(Impl& s)
{
    std::string t;
    auto it = s.settings.find(kStagedKey);
    if (it != s.settings.end()) {
        t.swap(it->second.value);
        s.settings.erase(it);
    }
    return t;
}

std::optional<std::string> fromBase64(const std::string& text)
{
    if (text.empty() || text.size() % 4 || text.size() > 4096) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) return std::nullopt;
    const size_t pads = text.size() - text.find_last_not_of('=') - 1;
    if (pads > 2) return std::nullopt;
    out.resize(size_t(n) - pads);
    return out;
}

// Opens the salted envelope: "Salted__", 8 salt bytes, AES-256-CBC with key and IV by MD5
// derivation (count 1) and PKCS#7 padding.
std::optional<std::string> openEnvelope(const std::string& passPhrase, const std::string& envelope)
{
    if (envelope.size() < 32 || (envelope.size() - 16) % 16 || envelope.compare(0, 8, "Salted__") != 0)
        return std::nullopt;
    unsigned char key[32], iv[16];
    const auto* salt = reinterpret_cast<const unsigned char*>(envelope.data() + 8);
    if (EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt,
                       reinterpret_cast<const unsigned char*>(passPhrase.data()), int(passPhrase.size()), 1,
                       key, iv) != 32)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string out(envelope.size(), '\0');
    int n1 = 0, n2 = 0;
    const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) == 1 &&
        EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                          reinterpret_cast<const unsigned char*>(envelope.data() + 16),
                          int(envelope.size() - 16)) == 1 &&
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) == 1;
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(iv, sizeof iv);
    if (!ok) return std::nullopt;
    out.resize(size_t(n1 + n2));
    return out;
}

// Seals a text as the hosts' envelope: "Salted__", 8 random salt bytes, AES-256-CBC with key and IV
// by MD5 derivation (count 1), PKCS#7 padding.
std::optional<std::string> sealEnvelope(const std::string& passPhrase, const std::string& plain)
{
    unsigned char salt[8], key[32], iv[16];
    if (RAND_bytes(salt, sizeof salt) != 1 ||
        EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt,
                       reinterpret_cast<const unsigned char*>(passPhrase.data()), int(passPhrase.size()), 1,
                       key, iv) != 32)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string out = "Salted__" + std::string(reinterpret_cast<const char*>(salt), sizeof salt);
    std::string body(plain.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) == 1 &&
        EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(body.data()), &n1,
                          reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(body.data()) + n1, &n2) == 1;
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(iv, sizeof iv);
    if (!ok) return std::nullopt;
    body.resize(size_t(n1 + n2));
    return out + body;
}

std::string toBase64(const std::string& bytes)
{
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(n > 0 ? size_t(n) : 0);
    return out;
}

const std::string& passPhraseOf(const Impl& s)
{
    static const std::string firmware(kFirmwarePassPhrase);
    return s.options.envelopePassPhrase.empty() ? firmware : s.options.envelopePassPhrase;
}

// A sealed key as a host sends it: the base64 text of an envelope that opens to the plain value.
std::optional<std::string> openSealed(const Impl& s, const std::string& text)
{
    auto envelope = fromBase64(text);
    return envelope ? openEnvelope(passPhraseOf(s), *envelope) : std::nullopt;
}

std::string toHexText(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string fromHexText(const std::string& hex)
{
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string sha256Hex(const std::string& text)
{
    unsigned char d[32];
    unsigned len = 0;
    if (EVP_Digest(text.data(), text.size(), d, &len, EVP_sha256(), nullptr) != 1 || len != 32) return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : d) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// While the printer asks for a password, a request must carry one whose digest is AdminId.
bool passwordAccepted(const Impl& s, const std::map<std::string, std::string>& values)
{
    if (hidden(s, kPasswordAuthKey) != "Enable") return true;
    auto it = values.find(kRequestPasswordKey);
    if (it == values.end()) return false;
    auto password = openSealed(s, it->second);
    if (!password || password->empty()) return false;
    const std::string adminId = hidden(s, kAdminIdKey);
    const bool match = !adminId.empty() && sha256Hex(*password) == adminId;
    OPENSSL_cleanse(password->data(), password->size());
    return match;
}

// The IPsec certificates are "Used" while the settings use them.
void markIpsecCertificateUse(Impl& s)
{
    const auto keys = ipsecCertificateUse([&s](const std::string& key) {
        const auto it = s.settings.find(key);
        return it == s.settings.end() ? std::string() : it->second.value;
    });
    for (const auto& [key, value] : keys) s.settings[key].value = value;
}

// The TLS certificates are "Used" while the server presents them.
void markTlsCertificateUse(Impl& s)
{
    const auto keys = tlsCertificateUse([&s](const std::string& key) {
        const auto it = s.settings.find(key);
        return it == s.settings.end() ? std::string() : it->second.value;
    });
    for (const auto& [key, value] : keys) s.settings[key].value = value;
}

bool carriesRenewal(const std::map<std::string, std::string>& values)
{
    for (const char* key : kSelfSignedRenewalKeys)
        if (values.count(kSelfSignedUpdatePrefix + std::string(key))) return true;
    return false;
}

// The certificate and its key are kept sealed as "Network" items, as the printer's other
// certificates are.
bool storeSelfSigned(Impl& s, SelfSignedOutcome& made)
{
    auto cert = sealEnvelope(passPhraseOf(s), made.certificatePem);
    std::string keyText(made.keyPem.view());
    auto key = sealEnvelope(passPhraseOf(s), keyText);
    OPENSSL_cleanse(keyText.data(), keyText.size());
    made.keyPem.clear();
    if (!cert || !key) return false;
    const std::string prefix = std::string(kBlockPrefix) + kNetworkCategory + "/";
    s.settings[prefix + "SelfSignedCertPem"].value = toHexText(*cert);
    s.settings[prefix + "SelfSignedCertKeyPem"].value = toHexText(*key);
    for (const auto& [k, value] : made.statusKeys) s.settings[k].value = value;
    return true;
}

// answer false: the quiet apply, which the host sends as part of a command stream and reads no
// reply of.
void apply(Impl& s, bool answer)
{
    auto reply = [&](Impl& st, char status, const std::string& json = "{}") {
        if (answer) devsim::reply(st, status, json);
    };
    if (busy(s)) return reply(s, 'B');
    std::map<std::string, std::string> values;
    if (!flattenJson(takeStaged(s), values)) return reply(s, 'E');
    const bool accepted = passwordAccepted(s, values);
    // The password is checked, never kept.
    values.erase(kRequestPasswordKey);
    if (!accepted) {
        s.addLog("-- settings refused: administrator password missing or wrong");
        return reply(s, 'E');
    }
    // A renewal is made from the values as they will stand, before anything is taken, so a
    // request that cannot be made changes nothing.
    std::optional<SelfSignedOutcome> renewal;
    if (carriesRenewal(values)) {
        renewal = makeSelfSignedCert([&](const std::string& key) {
            if (auto it = values.find(key); it != values.end()) return it->second;
            const auto it = s.settings.find(key);
            return it == s.settings.end() ? std::string() : it->second.value;
        });
        if (!renewal->refusal.empty()) {
            s.addLog("-- settings refused: self-signed certificate not made: " + renewal->refusal);
            return reply(s, 'E');
        }
    }
    bool restart = false, reconnect = false, changed = false;
    int applied = 0;
    for (const auto& [path, value] : values) {
        if (isHidden(path) || path.rfind("PrinterSpec/", 0) == 0) continue;   // read-only parts
        SettingValue& v = s.settings[path];
        std::string plain = value;
        if (v.sealed && !value.empty()) {
            auto opened = openSealed(s, value);
            if (!opened) {
                s.addLog("-- setting " + path + " refused: not sealed with the pass phrase");
                continue;
            }
            plain = std::move(*opened);
        }
        if (v.value != plain) {
            changed = true;
            if (v.needsRestart) restart = true;
            if (path.rfind("Setting/NwDevInfo/", 0) == 0) reconnect = true;
        }
        const bool differs = v.value != plain;
        v.value = std::move(plain);
        if (differs) detail::settingWritten(s, path);
        ++applied;
        s.addLog("-- setting " + path);
    }
    if (renewal) {
        if (!storeSelfSigned(s, *renewal)) return reply(s, 'E');
        s.addLog("-- self-signed certificate made");
        changed = true;
    }
    markIpsecCertificateUse(s);
    markTlsCertificateUse(s);
    if (changed) s.pendingSignals.push_back(Signal::SettingsChanged);
    picojson::object r;
    r["applied"] = picojson::value(static_cast<double>(applied));
    r["restart"] = picojson::value(restart);
    r["reconnect"] = picojson::value(reconnect);
    reply(s, '0', picojson::value(r).serialize());
}

// A block item's bytes as hex text. An item the model marks sealed holds its plain text and
// leaves the printer as an envelope of the pass phrase.
std::string blockHex(const Impl& s, const SettingValue& v)
{
    if (!v.sealed) return v.value;
    auto envelope = sealEnvelope(passPhraseOf(s), v.value);
    return envelope ? toHexText(*envelope) : std::string();
}

std::string blockInfo(const Impl& s)
{
    std::map<std::string, std::vector<std::pair<std::string, size_t>>> groups;
    for (const auto& [path, v] : s.settings) {
        if (path.rfind(kBlockPrefix, 0) != 0) continue;
        std::string rest = path.substr(std::string(kBlockPrefix).size());
        size_t slash = rest.find('/');
        if (slash == std::string::npos) continue;
        groups[rest.substr(0, slash)].push_back({rest.substr(slash + 1), blockHex(s, v).size() / 2});
    }
    picojson::object all;
    for (const auto& [group, items] : groups) {
        picojson::object g;
        g["RegistrationNumber"] = picojson::value(std::to_string(items.size()));
        for (size_t j = 0; j < items.size(); ++j) {
            picojson::object e;
            e["Name"] = picojson::value(items[j].first);
            e["Size"] = picojson::value(std::to_string(items[j].second));
            g[std::to_string(j + 1)] = picojson::value(e);
        }
        all[group] = picojson::value(g);
    }
    picojson::object root;
    root["BlockData"] = picojson::value(all);
    return picojson::value(root).serialize();
}

bool isHex(const std::string& t)
{
    if (t.size() % 2) return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> openStoredItem(const Impl& s, const std::string& item)
{
    auto it = s.settings.find(std::string(kBlockPrefix) + kNetworkCategory + "/" + item);
    if (it == s.settings.end()) return std::nullopt;
    return openEnvelope(passPhraseOf(s), fromHexText(it->second.value));
}

// A certificate item is opened and checked before it is kept; a PKCS#12 item is kept as its
// certificate and key items. Every item stays sealed as it arrived or sealed afresh.
bool storeCertItem(Impl& s, const CertItemName& name, const std::string& hex)
{
    std::optional<std::string> plain = openEnvelope(passPhraseOf(s), fromHexText(hex));
    CertItemOutcome outcome;
    if (plain)
        outcome =
            acceptCertItem(name, *plain, [&](const std::string& item) { return openStoredItem(s, item); });
    if (plain) OPENSSL_cleanse(plain->data(), plain->size());
    if (!outcome.accepted) {
        s.addLog("-- certificate item refused: " + name.item(name.form));
        return false;
    }
    std::vector<std::pair<std::string, std::string>> sealed;
    for (auto& [item, content] : outcome.items) {
        std::optional<std::string> envelope;
        if (item != name.item(name.form)) envelope = sealEnvelope(passPhraseOf(s), content);
        OPENSSL_cleanse(content.data(), content.size());
        if (item != name.item(name.form) && !envelope) return false;
        sealed.emplace_back(item, envelope ? toHexText(*envelope) : hex);
    }
    for (const auto& [item, value] : sealed)
        s.settings[std::string(kBlockPrefix) + kNetworkCategory + "/" + item].value = value;
    for (const auto& [key, value] : outcome.statusKeys) s.settings[key].value = value;
    markIpsecCertificateUse(s);
    markTlsCertificateUse(s);
    return true;
}

std::string settingOf(const Impl& s, const std::string& key)
{
    const auto it = s.settings.find(key);
    return it == s.settings.end() ? std::string() : it->second.value;
}

// A CA certificate of the numbered list is kept as sent once it reads as certificates.
bool storeServerCert(Impl& s, const std::string& item, int n, const std::string& hex)
{
    std::optional<std::string> plain = openEnvelope(passPhraseOf(s), fromHexText(hex));
    CertItemOutcome outcome;
    if (plain) outcome = acceptServerCert(n, *plain);
    if (plain) OPENSSL_cleanse(plain->data(), plain->size());
    for (auto& [name, content] : outcome.items) OPENSSL_cleanse(content.data(), content.size());
    if (!outcome.accepted) {
        s.addLog("-- certificate item refused: " + item);
        return false;
    }
    s.settings[std::string(kBlockPrefix) + kNetworkCategory + "/" + item].value = hex;
    for (const auto& [key, value] : outcome.statusKeys) s.settings[key].value = value;
    return true;
}

// A certificate that goes takes its status with it.
void clearCertStatus(Impl& s, const std::string& blockKey)
{
    const std::string prefix = std::string(kBlockPrefix) + kNetworkCategory + "/";
    if (blockKey.rfind(prefix, 0) != 0) return;
    const auto numbered = parseServerCertItem(blockKey.substr(prefix.size()),
                                              [&s](const std::string& key) { return settingOf(s, key); });
    if (numbered && *numbered > 0)
        for (const auto& [key, value] : clearedServerCertStatus(*numbered)) s.settings[key].value = value;
    auto name = parseCertItem(blockKey.substr(prefix.size()));
    if (!name || name->form != "Pem") return;
    for (const auto& [key, value] : clearedCertStatus(*name)) s.settings[key].value = value;
}

// Counter totals: counter 50 counts the cuts the printer made beside what was stored.
std::uint64_t counterTotal(const Impl& s, int number)
{
    std::uint64_t t =
        static_cast<std::uint64_t>(hiddenNumber(s, "~counter/" + std::to_string(number) + "/total"));
    if (number == 50) t += s.cuts;
    return t;
}

// The tree as the printer sends it: its settings, and the identity keys hosts read by these
// names unless the model's settings give them.
std::map<std::string, SettingValue> withIdentity(const Impl& s)
{
    std::map<std::string, SettingValue> t = s.settings;
    std::erase_if(t, [](const auto& entry) { return entry.second.writeOnly; });
    const Model& m = s.model;
    const std::pair<const char*, std::string> identity[] = {
        {"PrinterSpec/Product/Manufacture", m.maker},
        {"PrinterSpec/Product/PrinterFirmVersion", m.firmware},
        {"PrinterSpec/Product/NormalID", std::to_string(m.modelId)},
        {"Setting/Product/ModelName", m.modelName},
    };
    for (const auto& [path, value] : identity)
        if (!t.count(path)) t[path].value = value;
    // Sealed keys leave the printer only as envelopes.
    for (auto& [path, v] : t)
        if (v.sealed && !v.value.empty()) {
            auto sealed = sealEnvelope(passPhraseOf(s), v.value);
            v.value = sealed ? toBase64(*sealed) : std::string();
        }
    return t;
}

}   // namespace

std::string settingsToJson(const std::map<std::string, SettingValue>& settings)
{
    picojson::object root;
    for (const auto& [path, v] : settings)
        if (!isHidden(path) && !path.empty()) insertPath(root, path, v.value);
    return picojson::value(root).serialize();
}

bool flattenJson(const std::string& text, std::map<std::string, std::string>& out)
{
    picojson::object o;
    if (!parseObject(text, o)) return false;
    flattenInto(picojson::value(o), "", out);
    return true;
}

void settingsExchangeCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS ( y pL pH fn data
    if (len < 6) {
        ++s.unknown;
        return;
    }
    const std::uint8_t* d = c + 6;
    const size_t n = len - 6;
    switch (c[5]) {
    case State:
        if (formatting(s)) return reply(s, 'F');
        return reply(s, busy(s) ? 'B' : '0');
    case ReadTree:
        if (formatting(s)) return reply(s, 'F');
        if (busy(s)) return reply(s, 'B');
        return reply(s, '0', settingsToJson(withIdentity(s)));
    case Stage: return stage(s, d, n);
    case ReadGraphic: {
        // kc1 kc2: the graphic's tones, size and one hex digit of level (0 white to F black) a dot.
        if (n < 2) return reply(s, 'E');
        std::string json = nvGraphicJson(s, d[0], d[1]);
        return json.empty() ? reply(s, 'N') : reply(s, '0', json);
    }
    case Apply: return apply(s, true);
    case ApplyQuietly: return apply(s, false);
    case Restart: return s.beginRestart(0);
    case SetBlock: {
        picojson::object o;
        if (!parseObject(takeStaged(s), o)) return reply(s, 'E');
        std::string cat = field(o, "category"), item = field(o, "item"), data = field(o, "data");
        if (!safeName(cat) || !safeName(item) || !isHex(data)) return reply(s, 'E');
        if (cat == kNetworkCategory) {
            if (auto name = parseCertItem(item)) return reply(s, storeCertItem(s, *name, data) ? '0' : 'E');
            const auto numbered =
                parseServerCertItem(item, [&s](const std::string& key) { return settingOf(s, key); });
            if (numbered) return reply(s, storeServerCert(s, item, *numbered, data) ? '0' : 'E');
        }
        SettingValue& block = s.settings[kBlockPrefix + cat + "/" + item];
        block.value = data;
        block.sealed = false;   // a host's bytes are kept as they came
        return reply(s, '0');
    }
    case GetBlock: {
        std::string key = blockKey(d, n);
        if (key.empty()) return reply(s, 'E');
        auto it = s.settings.find(key);
        if (it == s.settings.end()) return reply(s, 'N');
        picojson::object r;
        r["data"] = picojson::value(blockHex(s, it->second));
        return reply(s, '0', picojson::value(r).serialize());
    }
    case DeleteBlock: {
        std::string key = blockKey(d, n);
        if (key.empty()) return reply(s, 'E');
        if (!s.settings.erase(key)) return reply(s, 'N');
        clearCertStatus(s, key);
        return reply(s, '0');
    }
    case BlockInfo: return reply(s, '0', blockInfo(s));
    default: ++s.unknown; s.addLog("-- GS ( y: function not simulated");
    }
}

void maintenanceCounterCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS g 0 m nL nH resets the resettable counter n; GS g 2 m nL nH sends counter n (n + 128 the
    // cumulative one) as "_" decimal NUL.
    if (len != 6) return;
    int number = c[4] | (c[5] << 8);
    bool cumulative = number >= 128;
    int base = cumulative ? number - 128 : number;
    std::string baseKey = "~counter/" + std::to_string(base) + "/base";
    std::uint64_t total = counterTotal(s, base);
    if (c[2] == 0 || c[2] == '0') {
        if (!cumulative) s.settings[baseKey].value = std::to_string(total);
        return;
    }
    if (c[2] == 2 || c[2] == '2') {
        std::uint64_t b = static_cast<std::uint64_t>(hiddenNumber(s, baseKey));
        std::uint64_t v = cumulative ? total : (total >= b ? total - b : 0);
        s.sendText('_', std::to_string(v));
        return;
    }
    ++s.unknown;
    s.addLog("-- GS g: function not simulated");
}

void setExchangeBusy(Printer& printer, int requests)
{
    printer.setSetting(kBusyKey, std::to_string(requests));
}
void setExchangeFormatting(Printer& printer, bool f) { printer.setSetting(kFormattingKey, f ? "1" : "0"); }
void setMaintenanceCounter(Printer& printer, int number, std::uint32_t total)
{
    printer.setSetting("~counter/" + std::to_string(number) + "/total", std::to_string(total));
}

std::optional<std::string> blockData(const Printer& printer, const std::string& category,
                                     const std::string& item)
{
    auto hex = printer.setting(kBlockPrefix + category + "/" + item);
    if (!hex) return std::nullopt;
    std::string out;
    for (size_t i = 0; i + 1 < hex->size(); i += 2)
        out += static_cast<char>(std::stoi(hex->substr(i, 2), nullptr, 16));
    return out;
}

}   // namespace devsim
