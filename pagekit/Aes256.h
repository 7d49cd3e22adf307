// The salted password envelope the printers' firmware opens and makes: "Salted__", an 8-byte salt,
// then AES-256-CBC of the PKCS#7-padded plaintext, with key and IV derived from the pass phrase
// and the salt by MD5 chaining (count 1). Also MD5 and SHA-256 digests.
//
// Results: 0 done; -2 the caller's output is null or too small (the produced size is stored in
// *size); -1 any other failure, a damaged envelope included. A wrong pass phrase is noticed only
// when the padding does not check out: a deciphered text is never proof of the pass phrase.
// Each caller uses its own object; the class takes no lock and keeps no state between calls.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <string>

namespace aes256 {
constexpr int Done = 0;
constexpr int Failed = -1;
constexpr int BufferTooSmall = -2;
constexpr int kHashMd5 = 0;
constexpr int kHashSha256 = 1;
constexpr std::size_t kHeaderSize = 16;   // "Salted__" and the salt
constexpr std::size_t kBlockSize = 16;
// Envelope size of a plaintext of n bytes.
constexpr std::size_t envelopeSize(std::size_t n) { return kHeaderSize + kBlockSize * (n / kBlockSize + 1); }
}   // namespace aes256

class CAes256 {
public:
    CAes256() = default;
    virtual ~CAes256();
    CAes256(const CAes256&) = delete;
    CAes256& operator=(const CAes256&) = delete;

    // The cipher is libcrypto's, linked in: loading only marks the object ready. Encrypt and
    // Decrypt refuse to work before it.
    int LoadCng();
    int Encrypt(const char* passPhrase, const BYTE* input, DWORD length, BYTE* output, DWORD* size);
    int Decrypt(const char* passPhrase, const BYTE* input, DWORD length, BYTE* output, DWORD* size);
    int HashData(const BYTE* data, DWORD length, int algorithm, BYTE* output, DWORD* size);

private:
    bool m_loaded = false;
};

// The pass phrase every page seals with: [Envelope] PassPhrase of SETTING.INI in the program
// folder, read once per process; the firmware's value when the file or key is missing. Never
// traced or shown.
const std::string& BuiltInPassPhrase();
// The same reading of one settings file (the default when it has no such key).
std::string ReadPassPhraseSetting(const std::string& settingsFile);
