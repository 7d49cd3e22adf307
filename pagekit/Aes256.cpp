/*
 * Seals and opens password envelopes with AES-256-CBC and computes MD5 and SHA-256 digests, all
 * through plat::crypto. Encrypt draws a new salt and Decrypt reads it back from the envelope; both
 * pass it with the pass phrase to DeriveKeyMaterial, so the two directions reach the same key and
 * IV. Both hand their finished bytes to Answer, which settles the stored size and the result code,
 * while HashData applies a size rule of its own. LoadCng must come before Encrypt or Decrypt, but
 * HashData works without it.
 */
#include "pagekit/Aes256.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/crypto/Crypto.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exactly eight characters with no terminator, so sizeof gives the length to copy and compare.
constexpr char kSaltMagic[8] = {'S', 'a', 'l', 't', 'e', 'd', '_', '_'};
constexpr std::size_t kSaltSize = 8;
// The limit also keeps sizes within a DWORD: 67,108,864 bytes of plaintext make an envelope of
// 67,108,896.
constexpr std::size_t kMaxInput = 64u << 20;   // far above any settings block

// The firmware's pass phrase: its 44 characters are used as they stand, not decoded.
constexpr char kDefaultPassPhrase[] = "pQ1rGy1Ls6QhAg4DlR5cEx8TtT6jYu3TbE5jHz3Tp3j=";

// The destructor wipes key and IV on each way out of Encrypt and Decrypt, so their early returns
// need no wipe of their own.
struct KeyMaterial {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> iv{};
    ~KeyMaterial()
    {
        plat::crypto::wipe(key.data(), key.size());
        plat::crypto::wipe(iv.data(), iv.size());
    }
};

// D1 = MD5(P || S), Dn = MD5(Dn-1 || P || S); key = D1 || D2, IV = D3.
bool DeriveKeyMaterial(const char* passPhrase, const std::uint8_t* salt, KeyMaterial& out)
{
    const std::size_t p = std::strlen(passPhrase);
    Bytes buffer;
    std::array<std::uint8_t, 48> derived{};
    std::size_t filled = 0;
    while (filled < derived.size()) {
        buffer.clear();
        // Three rounds fill the 48 bytes. With filled at 0 there is no previous digest; at 16 the
        // round takes in bytes 0 to 15, at 32 bytes 16 to 31.
        if (filled) buffer.insert(buffer.end(), derived.begin() + filled - 16, derived.begin() + filled);
        buffer.insert(buffer.end(), passPhrase, passPhrase + p);
        buffer.insert(buffer.end(), salt, salt + kSaltSize);
        auto d = plat::crypto::md5(buffer.data(), buffer.size());
        // Wiped before the digest is checked, because the buffer holds the pass phrase even when
        // md5 fails.
        plat::crypto::wipe(buffer.data(), buffer.size());
        if (!d) return false;
        std::copy(d->begin(), d->end(), derived.begin() + filled);
        filled += 16;
    }
    std::copy(derived.begin(), derived.begin() + 32, out.key.begin());
    std::copy(derived.begin() + 32, derived.end(), out.iv.begin());
    plat::crypto::wipe(derived.data(), derived.size());
    return true;
}

// The size rules of the two directions: the work always runs to the end; the produced size is
// always stored.
int Answer(const Bytes& produced, BYTE* output, DWORD* size, bool decrypting)
{
    // Read before *size is overwritten with the produced size, since both values are compared
    // below.
    const DWORD capacity = *size;
    *size = static_cast<DWORD>(produced.size());
    if (output) {
        if (capacity < produced.size()) return aes256::BufferTooSmall;
        std::copy(produced.begin(), produced.end(), output);
        return aes256::Done;
    }
    // Only a null output gets here. Decryption compares with <= so that asking for the size with a
    // capacity of 0 answers BufferTooSmall even when the plaintext is empty (0 <= 0). An envelope
    // is at least 32 bytes, so a capacity of 0 is below it anyway.
    const bool small = decrypting ? capacity <= produced.size() : capacity < produced.size();
    return small ? aes256::BufferTooSmall : aes256::Failed;
}

// A byte vector for plaintext. The destructor body runs before the base class frees the memory, so
// data() and size() are still valid for the wipe.
struct Wiped : Bytes {
    using Bytes::Bytes;
    ~Wiped() { plat::crypto::wipe(data(), size()); }
};

}   // namespace

CAes256::~CAes256() { m_loaded = false; }

int CAes256::LoadCng()
{
    m_loaded = true;
    return aes256::Done;
}

int CAes256::Encrypt(const char* passPhrase, const BYTE* input, DWORD length, BYTE* output, DWORD* size)
{
    if (!size || !m_loaded || !passPhrase || length > kMaxInput) return aes256::Failed;
    Wiped plain(length, 0);
    if (input && length) std::memcpy(plain.data(), input, length);

    // The salt comes from the system's generator, so two envelopes of one text differ.
    std::uint8_t salt[kSaltSize];
    if (!plat::crypto::randomBytes(salt, sizeof salt)) return aes256::Failed;
    KeyMaterial km;
    if (!DeriveKeyMaterial(passPhrase, salt, km)) return aes256::Failed;
    auto cipher = plat::crypto::aes256CbcEncrypt(km.key.data(), km.iv.data(), plain.data(), plain.size(),
                                                 plat::crypto::Padding::Pkcs7);
    // Padding always adds 1 to 16 bytes: 5 bytes of plaintext must give 16 of cipher text, and 16
    // must give 32. Any other size is refused before an envelope is built.
    if (!cipher || cipher->size() != aes256::envelopeSize(length) - aes256::kHeaderSize)
        return aes256::Failed;

    Bytes envelope(kSaltMagic, kSaltMagic + sizeof kSaltMagic);
    envelope.insert(envelope.end(), salt, salt + kSaltSize);
    envelope.insert(envelope.end(), cipher->begin(), cipher->end());
    return Answer(envelope, output, size, false);
}

int CAes256::Decrypt(const char* passPhrase, const BYTE* input, DWORD length, BYTE* output, DWORD* size)
{
    if (!passPhrase || !*passPhrase || !input || length == 0 || !size || !m_loaded || length > kMaxInput)
        return aes256::Failed;
    // A header, then at least one whole block.
    if (length < aes256::kHeaderSize + aes256::kBlockSize ||
        (length - aes256::kHeaderSize) % aes256::kBlockSize)
        return aes256::Failed;
    if (std::memcmp(input, kSaltMagic, sizeof kSaltMagic) != 0) return aes256::Failed;

    KeyMaterial km;
    // The salt is bytes 8 to 15 of the envelope, right after the magic; the length check above
    // guarantees that they exist.
    if (!DeriveKeyMaterial(passPhrase, input + sizeof kSaltMagic, km)) return aes256::Failed;
    // Padding::None returns the padding along with the text, and the code below checks and removes
    // it.
    auto plainOpt = plat::crypto::aes256CbcDecrypt(km.key.data(), km.iv.data(), input + aes256::kHeaderSize,
                                                   length - aes256::kHeaderSize, plat::crypto::Padding::None);
    if (!plainOpt) return aes256::Failed;
    Wiped plain(plainOpt->begin(), plainOpt->end());
    plat::crypto::wipe(plainOpt->data(), plainOpt->size());

    // Full PKCS#7: 1 to 16 bytes, each holding the pad length.
    const std::uint8_t pad = plain.back();
    if (pad == 0 || pad > aes256::kBlockSize || pad > plain.size()) return aes256::Failed;
    // For a last block holding "hello", pad is 11: bytes 5 to 15 must each be 11, and the resize
    // then leaves 5 bytes.
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (plain[i] != pad) return aes256::Failed;
    plain.resize(plain.size() - pad);
    return Answer(plain, output, size, true);
}

// The digest is computed before the size is looked at. A capacity below 16 (MD5) or 32 (SHA-256)
// stores the needed size and answers BufferTooSmall, with or without an output; a null output with
// enough capacity fails and leaves *size alone.
int CAes256::HashData(const BYTE* data, DWORD length, int algorithm, BYTE* output, DWORD* size)
{
    if (!data || length == 0 || !size || algorithm < aes256::kHashMd5 || algorithm > aes256::kHashSha256)
        return aes256::Failed;
    Bytes digest;
    if (algorithm == aes256::kHashMd5) {
        auto d = plat::crypto::md5(data, length);
        if (!d) return aes256::Failed;
        digest.assign(d->begin(), d->end());
    } else {
        auto d = plat::crypto::sha256(data, length);
        if (!d) return aes256::Failed;
        digest.assign(d->begin(), d->end());
    }
    if (*size < digest.size()) {
        *size = static_cast<DWORD>(digest.size());
        return aes256::BufferTooSmall;
    }
    if (!output) return aes256::Failed;
    std::copy(digest.begin(), digest.end(), output);
    *size = static_cast<DWORD>(digest.size());
    return aes256::Done;
}

std::string ReadPassPhraseSetting(const std::string& settingsFile)
{
    char16_t buffer[512] = {};
    const std::u16string file = plat::toUtf16(settingsFile);
    const std::u16string fallback = plat::toUtf16(kDefaultPassPhrase);
    GetPrivateProfileStringW(u"Envelope", u"PassPhrase", fallback.c_str(), buffer, 512, file.c_str());
    std::string value = plat::toUtf8(buffer);
    plat::crypto::wipe(buffer, sizeof buffer);
    // The profile call supplies the fallback for a missing key; this test covers a key that is
    // present with an empty value.
    return value.empty() ? std::string(kDefaultPassPhrase) : value;
}

const std::string& BuiltInPassPhrase()
{
    // A local static is initialised once, even when threads race to the first call, so a later
    // change to SETTING.INI has no effect until the process restarts.
    static const std::string value =
        ReadPassPhraseSetting(plat::joinPath(plat::programFolder(), "SETTING.INI"));
    return value;
}
