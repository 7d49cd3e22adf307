// Hashes, AES-256-CBC and random bytes. Each call reports failure instead of leaving partial output.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::crypto {

using Bytes = std::vector<std::uint8_t>;
using Md5Digest = std::array<std::uint8_t, 16>;
using Sha256Digest = std::array<std::uint8_t, 32>;

std::optional<Md5Digest> md5(const void* data, std::size_t size);
std::optional<Sha256Digest> sha256(const void* data, std::size_t size);
inline std::optional<Md5Digest> md5(std::string_view s) { return md5(s.data(), s.size()); }
inline std::optional<Sha256Digest> sha256(std::string_view s) { return sha256(s.data(), s.size()); }

enum class Padding { Pkcs7, None };

// key 32 bytes, iv 16 bytes. Without padding the input must be a whole number of 16-byte blocks.
std::optional<Bytes> aes256CbcEncrypt(const std::uint8_t* key, const std::uint8_t* iv, const void* data,
                                      std::size_t size, Padding padding = Padding::Pkcs7);
std::optional<Bytes> aes256CbcDecrypt(const std::uint8_t* key, const std::uint8_t* iv, const void* data,
                                      std::size_t size, Padding padding = Padding::Pkcs7);

// From the system's cryptographic generator.
bool randomBytes(void* out, std::size_t size);

// Clears memory that held a secret; never optimised away.
void wipe(void* data, std::size_t size);

std::string toHex(const std::uint8_t* data, std::size_t size);   // lower case
template <std::size_t N> std::string toHex(const std::array<std::uint8_t, N>& a)
{
    return toHex(a.data(), N);
}

}   // namespace plat::crypto
